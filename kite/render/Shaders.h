#pragma once

// Source texts of the built-in programs. GLProgram::compileShader puts a precision line and
// shaders::builtinUniformHeader in front of each, so none declares the "KT_" uniforms itself.
namespace kite::shaders {

// Declares the built-in uniforms, one a line, ending with "//KT INCLUDES END".
extern const char* const builtinUniformHeader;

// Vertex sources.
extern const char* const positionTextureColorVert;       // KT_MVPMatrix x position; colour; texcoord
extern const char* const positionTextureColorNoMVPVert;  // as above with KT_PMatrix only
extern const char* const positionColorVert;
extern const char* const positionTextureVert;
extern const char* const positionUColorVert;             // colour and point size from uniforms
extern const char* const positionLengthTextureColorVert; // premultiplied colour, "a_texcoord"
extern const char* const position3DTextureVert;
extern const char* const skinPosition3DTextureVert;
extern const char* const positionNormalTexture3DVert;    // needs the light-count defines
extern const char* const skinPositionNormalTexture3DVert;  // needs the light-count defines

// Fragment sources.
extern const char* const positionColorFrag;  // the vertex colour
extern const char* const positionTextureFrag;
extern const char* const positionTextureColorFrag;
extern const char* const positionTextureColorAlphaTestFrag;
extern const char* const positionTextureA8ColorFrag;
extern const char* const positionTextureUColorFrag;
extern const char* const positionLengthTextureColorFrag;  // colour inside the unit circle only
extern const char* const labelDistanceFieldNormalFrag;
extern const char* const labelDistanceFieldGlowFrag;
extern const char* const labelNormalFrag;
extern const char* const labelOutlineFrag;
extern const char* const color3DFrag;
extern const char* const colorTexture3DFrag;
// The two lit fragment sources are only their main(): they go behind the light-count defines and
// litFragmentLighting, which declares the lights and the varyings and sums the lighting.
extern const char* const litFragmentLighting;
extern const char* const colorNormal3DFrag;
extern const char* const colorNormalTexture3DFrag;

}  // namespace kite::shaders
