/*
 * Keeps a mesh of (W + 1) x (H + 1) points over a grid's texture as two copies: the current
 * vertices, which grid actions move one point at a time, and the original vertices they read the
 * rest shape from. calculateVertexPoints builds the flat positions, the texture coordinates and
 * two triangles per cell, and copies the flat shape into the original copy. blit draws the current
 * mesh from client memory with the position-texture program. It is wrapped by beforeBlit and
 * afterBlit, which turn depth testing on and then restore it when the grid asks for depth. reuse
 * copies the current shape into the original copy while reuses remain, so the next action starts
 * from the bent shape.
 */
#include "kite/scene/Grid.h"

#include "kite/render/GLProgram.h"
#include "kite/render/GLStateCache.h"
#include "kite/render/Texture2D.h"

#include <algorithm>
#include <new>

namespace kite {

// The grid is not autoreleased until initialisation succeeds, so on failure it is deleted
// directly.
Grid3D* Grid3D::create(const Size& gridSize)
{
    auto* grid = new (std::nothrow) Grid3D();
    if (grid && grid->initWithSize(gridSize)) {
        grid->autorelease();
        return grid;
    }
    delete grid;
    return nullptr;
}

int64_t Grid3D::vertexOffset(const Vec2& position) const
{
    const int64_t across = static_cast<int64_t>(_gridSize.width) + 1;
    const int64_t up = static_cast<int64_t>(_gridSize.height) + 1;
    // Negative, NaN and past-the-edge positions all fail this test and give -1.
    if (!(position.x >= 0.0f && position.y >= 0.0f && position.x < across && position.y < up))
        return -1;
    // Example: with a height of 4 cells there are 5 points per column, so position (2, 3) is point
    // 3 + 2 * 5 = 13, which starts at float 39.
    return static_cast<int64_t>(position.y + position.x * up) * 3;
}

Vec3 Grid3D::getOriginalVertex(const Vec2& position) const
{
    const int64_t offset = vertexOffset(position);
    if (offset < 0)
        return Vec3();
    // The original copy has the same size as the current one, because both are set together in
    // calculateVertexPoints.
    return Vec3(_originalVertices[offset], _originalVertices[offset + 1], _originalVertices[offset + 2]);
}

Vec3 Grid3D::getVertex(const Vec2& position) const
{
    const int64_t offset = vertexOffset(position);
    if (offset < 0)
        return Vec3();
    return Vec3(_vertices[offset], _vertices[offset + 1], _vertices[offset + 2]);
}

void Grid3D::setVertex(const Vec2& position, const Vec3& vertex)
{
    const int64_t offset = vertexOffset(position);
    if (offset < 0)
        return;
    _vertices[offset] = vertex.x;
    _vertices[offset + 1] = vertex.y;
    _vertices[offset + 2] = vertex.z;
}

void Grid3D::beforeBlit()
{
    if (!_needDepthTestForBlit)
        return;
    // The prior state is recorded so that afterBlit can restore it exactly.
    _oldDepthTestValue = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    glEnable(GL_DEPTH_TEST);
}

void Grid3D::afterBlit()
{
    if (!_needDepthTestForBlit)
        return;
    // This restores what beforeBlit found instead of always disabling depth testing.
    if (_oldDepthTestValue)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
}

void Grid3D::blit()
{
    // A grid of zero cells has no indices, so it draws nothing.
    if (!_shaderProgram || _indices.empty())
        return;
    // Binds vertex array 0 as well: the arrays below are client memory.
    GL::enableVertexAttribs(VERTEX_ATTRIB_FLAG_POSITION | VERTEX_ATTRIB_FLAG_TEX_COORD);
    // The program must be in use before setUniformsForBuiltins so that the uniforms go to this
    // program.
    _shaderProgram->use();
    _shaderProgram->setUniformsForBuiltins();

    // A buffer object left bound would turn the pointers below into offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Each point is 3 floats for position and 2 for texture coordinates, packed with a stride of
    // 0.
    glVertexAttribPointer(GLProgram::POSITION, 3, GL_FLOAT, GL_FALSE, 0, _vertices.data());
    glVertexAttribPointer(GLProgram::TEX_COORD, 2, GL_FLOAT, GL_FALSE, 0, _texCoordinates.data());
    // There are 6 indices per cell, so a 2 x 2 grid draws 24 indices, which make 8 triangles.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_indices.size()), GL_UNSIGNED_SHORT, _indices.data());
}

void Grid3D::reuse()
{
    // With a count of 2, two calls keep the shape and a third does nothing.
    if (_reuseCount < 1)
        return;
    _originalVertices = _vertices;
    --_reuseCount;
}

void Grid3D::calculateVertexPoints()
{
    // Fractional grid sizes are truncated here, just as in the size check.
    const int across = static_cast<int>(_gridSize.width);
    const int up = static_cast<int>(_gridSize.height);
    const size_t points = static_cast<size_t>(across + 1) * static_cast<size_t>(up + 1);
    // Texture coordinates divide by the texture's full padded size, so for example an x of 480 in
    // a 1024-wide texture maps to 0.46875.
    const float width = static_cast<float>(_texture->getPixelsWide());
    const float height = static_cast<float>(_texture->getPixelsHigh());
    // Flipped textures map y to the content height minus y, so the bottom of the mesh samples the
    // top of the content.
    const float contentHeight = _texture->getContentSizeInPixels().height;

    _vertices.assign(points * 3, 0.0f);
    _texCoordinates.assign(points * 2, 0.0f);
    _indices.assign(static_cast<size_t>(across) * static_cast<size_t>(up) * 6, 0);

    for (int x = 0; x < across; ++x) {
        for (int y = 0; y < up; ++y) {
            // The corners are a at (x, y), b at (x + 1, y), c at (x + 1, y + 1) and d at (x, y +
            // 1). With 2 cells up, cell (0, 0) gives a = 0, b = 3, c = 4, d = 1. The init check
            // caps the mesh at 65536 points, so every index fits a GLushort.
            const GLushort a = static_cast<GLushort>(x * (up + 1) + y);
            const GLushort b = static_cast<GLushort>((x + 1) * (up + 1) + y);
            const GLushort c = static_cast<GLushort>((x + 1) * (up + 1) + y + 1);
            const GLushort d = static_cast<GLushort>(x * (up + 1) + y + 1);
            // Each cell is split into the triangles a, b, d and b, c, d, which share the diagonal
            // b-d.
            const GLushort cell[6] = { a, b, d, b, c, d };
            // Cells are stored row by row, with cell (x, y) at index 6 * (x + y * across).
            std::copy(cell, cell + 6, _indices.begin() + 6 * (x + y * across));

            const float x1 = x * _step.x;
            const float x2 = x1 + _step.x;
            const float y1 = y * _step.y;
            const float y2 = y1 + _step.y;
            const GLushort corners[4] = { a, b, c, d };
            const Vec2 positions[4] = { Vec2(x1, y1), Vec2(x2, y1), Vec2(x2, y2), Vec2(x1, y2) };
            // A corner shared by neighbouring cells is written once per cell, always with the same
            // values.
            for (int i = 0; i < 4; ++i) {
                _vertices[corners[i] * 3] = positions[i].x;
                _vertices[corners[i] * 3 + 1] = positions[i].y;
                _vertices[corners[i] * 3 + 2] = 0.0f;
                _texCoordinates[corners[i] * 2] = positions[i].x / width;
                _texCoordinates[corners[i] * 2 + 1]
                    = (_isTextureFlipped ? contentHeight - positions[i].y : positions[i].y) / height;
            }
        }
    }
    // The flat shape becomes the rest shape that grid actions start from.
    _originalVertices = _vertices;
}

}  // namespace kite
