#pragma once

#include "kite/core/Ref.h"
#include "kite/core/math/Geometry.h"
#include "kite/core/math/Vec2.h"
#include "kite/core/math/Vec3.h"
#include "kite/scene/Director.h"

#include <GLES2/gl2.h>
#include <cstdint>
#include <vector>

namespace kite {

class GLProgram;
class Grabber;
class Node;
class Texture2D;

// A picture of a node tree as a texture, and the mesh it is drawn back through. While active, the
// node grid that holds it draws its content into the texture (beforeDraw .. afterDraw) and then draws
// the texture through the mesh, which grid actions bend. The grid size counts cells across and up.
class GridBase : public Ref {
public:
    // The mesh is indexed with 16-bit numbers: grids with more points than that are refused.
    static constexpr int64_t MAX_GRID_POINTS = 65536;

    ~GridBase() override;

    GridBase(const GridBase&) = delete;
    GridBase& operator=(const GridBase&) = delete;

    // A texture of the window's pixel size rounded up to powers of two, transparent, grabbed by a new
    // grabber. False when the texture, the grabber or the mesh cannot be made.
    bool initWithSize(const Size& gridSize);
    bool initWithSize(const Size& gridSize, Texture2D* texture, bool flipped);

    bool isActive() const { return _active; }
    // Switching a grid off puts the director's projection back.
    void setActive(bool active);

    // How many more grid actions may keep this grid's current shape instead of a new grid.
    int32_t getReuseCount() const { return _reuseCount; }
    void setReuseCount(int32_t count) { _reuseCount = count; }

    const Size& getGridSize() const { return _gridSize; }
    // The size of one cell, in points.
    const Vec2& getStep() const { return _step; }
    Texture2D* getTexture() const { return _texture; }
    bool isTextureFlipped() const { return _isTextureFlipped; }

    // A pixel-exact 2D projection over the window's pixels, for drawing into the texture.
    void set2DProjection();
    // Starts the capture: the 2D projection, the framebuffer of the texture.
    void beforeDraw();
    // Ends the capture and draws the texture through the mesh; target is unused.
    void afterDraw(Node* target);

    virtual void beforeBlit() { }
    virtual void afterBlit() { }
    virtual void blit() { }
    virtual void reuse() { }
    virtual void calculateVertexPoints() { }

protected:
    GridBase() = default;

    bool _active = false;
    int32_t _reuseCount = 0;
    Size _gridSize;
    Texture2D* _texture = nullptr;  // retained
    Vec2 _step;
    Grabber* _grabber = nullptr;  // owned
    bool _isTextureFlipped = false;
    GLProgram* _shaderProgram = nullptr;  // from the program cache, not retained
    Director::Projection _directorProjection = Director::Projection::_2D;
};

// A grid whose points move freely in three dimensions. The point at grid position (x, y) is number
// x * (H + 1) + y of the vertex arrays, H being the grid's height in cells.
class Grid3D : public GridBase {
public:
    // An autoreleased grid over the window, or null.
    static Grid3D* create(const Size& gridSize);

    // The point of the flat (or kept) mesh and of the current mesh at a grid position; (0, 0, 0)
    // outside the grid.
    Vec3 getOriginalVertex(const Vec2& position) const;
    Vec3 getVertex(const Vec2& position) const;
    // Moves a point of the current mesh; nothing outside the grid.
    void setVertex(const Vec2& position, const Vec3& vertex);

    // Draws the mesh with depth testing, for shapes that fold over themselves.
    void setNeedDepthTestForBlit(bool need) { _needDepthTestForBlit = need; }
    bool getNeedDepthTestForBlit() const { return _needDepthTestForBlit; }

    size_t getVertexCount() const { return _vertices.size() / 3; }
    const std::vector<GLushort>& getIndices() const { return _indices; }
    const std::vector<GLfloat>& getTexCoordinates() const { return _texCoordinates; }

    void beforeBlit() override;
    void afterBlit() override;
    void blit() override;
    // Keeps the current shape as the original one, once per reuse allowed.
    void reuse() override;
    // The flat mesh over the texture, two triangles a cell.
    void calculateVertexPoints() override;

protected:
    Grid3D() = default;

    // Where the point at a grid position starts in the vertex arrays; -1 outside the grid.
    int64_t vertexOffset(const Vec2& position) const;

    std::vector<GLfloat> _texCoordinates;
    std::vector<GLfloat> _vertices;
    std::vector<GLfloat> _originalVertices;
    std::vector<GLushort> _indices;
    bool _needDepthTestForBlit = false;
    bool _oldDepthTestValue = false;
};

}  // namespace kite
