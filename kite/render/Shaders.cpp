/*
 * Holds the built-in GLSL sources, each compiled after the precision line and
 * builtinUniformHeader. Vertex and fragment sources pair up through matching varying names:
 * v_fragmentColor and v_texCoord for 2D, v_color and v_texcoord for the length shaders,
 * TextureCoordOut, v_normal and the light-direction arrays for 3D. The lit sources test
 * MAX_DIRECTIONAL_LIGHT_NUM, MAX_POINT_LIGHT_NUM and MAX_SPOT_LIGHT_NUM with #if, which no string
 * here defines, so those defines must come first. colorNormal3DFrag and colorNormalTexture3DFrag
 * hold only main and need litFragmentLighting placed before them.
 */
#include "kite/render/Shaders.h"

// Each source is one raw string, as GL receives it (after the precision line and the header). Where
// a declaration carries a precision qualifier, it only does so under GL_ES.

namespace kite::shaders {

// Declares every KT_ uniform the sources below may read, so none declares them itself;
// KT_alpha_value is not among them and is declared by the alpha-test source.
const char* const builtinUniformHeader = R"(uniform mat4 KT_PMatrix;
uniform mat4 KT_MVMatrix;
uniform mat4 KT_MVPMatrix;
uniform mat3 KT_NormalMatrix;
uniform vec4 KT_Time;
uniform vec4 KT_SinTime;
uniform vec4 KT_CosTime;
uniform vec4 KT_Random01;
uniform sampler2D KT_Texture0;
uniform sampler2D KT_Texture1;
uniform sampler2D KT_Texture2;
uniform sampler2D KT_Texture3;
//KT INCLUDES END

)";

// ---- Vertex sources ----

const char* const positionTextureColorVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif

void main()
{
    gl_Position = KT_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Multiplies by the projection alone, so positions must already be in world space, as the staged
// quad and triangle vertices are after transformVertices applies the model-view; otherwise it
// matches positionTextureColorVert and feeds the same fragment sources.
const char* const positionTextureColorNoMVPVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif

void main()
{
    gl_Position = KT_PMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Position and per-vertex colour only; its single varying matches positionColorFrag.
const char* const positionColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif

void main()
{
    gl_Position = KT_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

// Has no colour attribute, so it pairs with fragment sources that read only v_texCoord, such as
// positionTextureFrag and positionTextureUColorFrag.
const char* const positionTextureVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;

#ifdef GL_ES
varying mediump vec2 v_texCoord;
#else
varying vec2 v_texCoord;
#endif

void main()
{
    gl_Position = KT_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

// Every vertex gets the one colour in u_color, and gl_PointSize comes from u_pointSize so the
// source also serves point draws; v_fragmentColor is what positionColorFrag reads.
const char* const positionUColorVert = R"(
attribute vec4 a_position;
uniform vec4 u_color;
uniform float u_pointSize;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif

void main()
{
    gl_Position = KT_MVPMatrix * a_position;
    gl_PointSize = u_pointSize;
    v_fragmentColor = u_color;
}
)";

// Premultiplies the colour by its alpha before interpolation: a_color (1, 0.5, 0, 0.5) leaves as
// (0.5, 0.25, 0, 0.5). The attribute is a_texcoord in lower case, unlike a_texCoord elsewhere, so
// it must be bound under this name.
const char* const positionLengthTextureColorVert = R"(
#ifdef GL_ES
attribute mediump vec4 a_position;
attribute mediump vec2 a_texcoord;
attribute mediump vec4 a_color;

varying mediump vec4 v_color;
varying mediump vec2 v_texcoord;
#else
attribute vec4 a_position;
attribute vec2 a_texcoord;
attribute vec4 a_color;

varying vec4 v_color;
varying vec2 v_texcoord;
#endif

void main()
{
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_texcoord = a_texcoord;
    gl_Position = KT_MVPMatrix * a_position;
}
)";

// Flips the V coordinate, so 0.25 leaves as 0.75; TextureCoordOut feeds colorTexture3DFrag.
const char* const position3DTextureVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;

varying vec2 TextureCoordOut;

void main()
{
    gl_Position = KT_MVPMatrix * a_position;
    TextureCoordOut = a_texCoord;
    TextureCoordOut.y = 1.0 - TextureCoordOut.y;
}
)";

// Linear blend skinning: each joint owns three rows of the palette, weighted by its blend weight;
// the first zero weight ends the chain.
const char* const skinPosition3DTextureVert = R"(
attribute vec3 a_position;
attribute vec4 a_blendWeight;
attribute vec4 a_blendIndex;
attribute vec2 a_texCoord;

const int SKINNING_JOINT_COUNT = 60;
uniform vec4 u_matrixPalette[SKINNING_JOINT_COUNT * 3];

varying vec2 TextureCoordOut;

vec4 getPosition()
{
    float blendWeight = a_blendWeight[0];
    int matrixIndex = int(a_blendIndex[0]) * 3;
    vec4 row1 = u_matrixPalette[matrixIndex] * blendWeight;
    vec4 row2 = u_matrixPalette[matrixIndex + 1] * blendWeight;
    vec4 row3 = u_matrixPalette[matrixIndex + 2] * blendWeight;

    blendWeight = a_blendWeight[1];
    if (blendWeight > 0.0) {
        matrixIndex = int(a_blendIndex[1]) * 3;
        row1 += u_matrixPalette[matrixIndex] * blendWeight;
        row2 += u_matrixPalette[matrixIndex + 1] * blendWeight;
        row3 += u_matrixPalette[matrixIndex + 2] * blendWeight;

        blendWeight = a_blendWeight[2];
        if (blendWeight > 0.0) {
            matrixIndex = int(a_blendIndex[2]) * 3;
            row1 += u_matrixPalette[matrixIndex] * blendWeight;
            row2 += u_matrixPalette[matrixIndex + 1] * blendWeight;
            row3 += u_matrixPalette[matrixIndex + 2] * blendWeight;

            blendWeight = a_blendWeight[3];
            if (blendWeight > 0.0) {
                matrixIndex = int(a_blendIndex[3]) * 3;
                row1 += u_matrixPalette[matrixIndex] * blendWeight;
                row2 += u_matrixPalette[matrixIndex + 1] * blendWeight;
                row3 += u_matrixPalette[matrixIndex + 2] * blendWeight;
            }
        }
    }

    vec4 position = vec4(a_position, 1.0);
    return vec4(dot(position, row1), dot(position, row2), dot(position, row3), 1.0);
}

void main()
{
    gl_Position = KT_MVPMatrix * getPosition();
    TextureCoordOut = a_texCoord;
    TextureCoordOut.y = 1.0 - TextureCoordOut.y;
}
)";

// Works in eye space: ePosition is the model-view position, so each light-direction varying runs
// from the vertex to a light position that must itself be in eye space. Projecting ePosition with
// KT_PMatrix gives the clip position KT_MVPMatrix would. Each light section compiles only for a
// count above zero, and the normal is carried only when some light exists.
const char* const positionNormalTexture3DVert = R"(
#if (MAX_POINT_LIGHT_NUM > 0)
uniform vec3 u_PointLightSourcePosition[MAX_POINT_LIGHT_NUM];
#endif
#if (MAX_SPOT_LIGHT_NUM > 0)
uniform vec3 u_SpotLightSourcePosition[MAX_SPOT_LIGHT_NUM];
#endif

attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec3 a_normal;

varying vec2 TextureCoordOut;
#if (MAX_POINT_LIGHT_NUM > 0)
varying vec3 v_vertexToPointLightDirection[MAX_POINT_LIGHT_NUM];
#endif
#if (MAX_SPOT_LIGHT_NUM > 0)
varying vec3 v_vertexToSpotLightDirection[MAX_SPOT_LIGHT_NUM];
#endif
#if ((MAX_DIRECTIONAL_LIGHT_NUM > 0) || (MAX_POINT_LIGHT_NUM > 0) || (MAX_SPOT_LIGHT_NUM > 0))
varying vec3 v_normal;
#endif

void main()
{
    vec4 ePosition = KT_MVMatrix * a_position;
#if (MAX_POINT_LIGHT_NUM > 0)
    for (int i = 0; i < MAX_POINT_LIGHT_NUM; ++i)
        v_vertexToPointLightDirection[i] = u_PointLightSourcePosition[i] - ePosition.xyz;
#endif
#if (MAX_SPOT_LIGHT_NUM > 0)
    for (int i = 0; i < MAX_SPOT_LIGHT_NUM; ++i)
        v_vertexToSpotLightDirection[i] = u_SpotLightSourcePosition[i] - ePosition.xyz;
#endif
#if ((MAX_DIRECTIONAL_LIGHT_NUM > 0) || (MAX_POINT_LIGHT_NUM > 0) || (MAX_SPOT_LIGHT_NUM > 0))
    v_normal = KT_NormalMatrix * a_normal;
#endif
    TextureCoordOut = a_texCoord;
    TextureCoordOut.y = 1.0 - TextureCoordOut.y;
    gl_Position = KT_PMatrix * ePosition;
}
)";

// Blends the palette as skinPosition3DTextureVert does, then follows positionNormalTexture3DVert.
// Each joint is three vec4 rows, so blend index 2 reads entries 6, 7 and 8, and 60 joints take 180
// uniform vectors. The normal goes through the same blended rows with w set to 0, which drops the
// translation column; with no lights it is set to zero and not passed on.
const char* const skinPositionNormalTexture3DVert = R"(
#if (MAX_POINT_LIGHT_NUM > 0)
uniform vec3 u_PointLightSourcePosition[MAX_POINT_LIGHT_NUM];
#endif
#if (MAX_SPOT_LIGHT_NUM > 0)
uniform vec3 u_SpotLightSourcePosition[MAX_SPOT_LIGHT_NUM];
#endif

attribute vec3 a_position;
attribute vec4 a_blendWeight;
attribute vec4 a_blendIndex;
attribute vec2 a_texCoord;
attribute vec3 a_normal;

const int SKINNING_JOINT_COUNT = 60;
uniform vec4 u_matrixPalette[SKINNING_JOINT_COUNT * 3];

varying vec2 TextureCoordOut;
#if (MAX_POINT_LIGHT_NUM > 0)
varying vec3 v_vertexToPointLightDirection[MAX_POINT_LIGHT_NUM];
#endif
#if (MAX_SPOT_LIGHT_NUM > 0)
varying vec3 v_vertexToSpotLightDirection[MAX_SPOT_LIGHT_NUM];
#endif
varying vec3 v_normal;

void getPositionAndNormal(out vec4 position, out vec3 normal)
{
    float blendWeight = a_blendWeight[0];
    int matrixIndex = int(a_blendIndex[0]) * 3;
    vec4 row1 = u_matrixPalette[matrixIndex] * blendWeight;
    vec4 row2 = u_matrixPalette[matrixIndex + 1] * blendWeight;
    vec4 row3 = u_matrixPalette[matrixIndex + 2] * blendWeight;

    blendWeight = a_blendWeight[1];
    if (blendWeight > 0.0) {
        matrixIndex = int(a_blendIndex[1]) * 3;
        row1 += u_matrixPalette[matrixIndex] * blendWeight;
        row2 += u_matrixPalette[matrixIndex + 1] * blendWeight;
        row3 += u_matrixPalette[matrixIndex + 2] * blendWeight;

        blendWeight = a_blendWeight[2];
        if (blendWeight > 0.0) {
            matrixIndex = int(a_blendIndex[2]) * 3;
            row1 += u_matrixPalette[matrixIndex] * blendWeight;
            row2 += u_matrixPalette[matrixIndex + 1] * blendWeight;
            row3 += u_matrixPalette[matrixIndex + 2] * blendWeight;

            blendWeight = a_blendWeight[3];
            if (blendWeight > 0.0) {
                matrixIndex = int(a_blendIndex[3]) * 3;
                row1 += u_matrixPalette[matrixIndex] * blendWeight;
                row2 += u_matrixPalette[matrixIndex + 1] * blendWeight;
                row3 += u_matrixPalette[matrixIndex + 2] * blendWeight;
            }
        }
    }

    vec4 p = vec4(a_position, 1.0);
    position = vec4(dot(p, row1), dot(p, row2), dot(p, row3), 1.0);
#if ((MAX_DIRECTIONAL_LIGHT_NUM > 0) || (MAX_POINT_LIGHT_NUM > 0) || (MAX_SPOT_LIGHT_NUM > 0))
    vec4 n = vec4(a_normal, 0.0);
    normal = vec3(dot(n, row1), dot(n, row2), dot(n, row3));
#else
    normal = vec3(0.0);
#endif
}

void main()
{
    vec4 position;
    vec3 normal;
    getPositionAndNormal(position, normal);

    vec4 ePosition = KT_MVMatrix * position;
#if (MAX_POINT_LIGHT_NUM > 0)
    for (int i = 0; i < MAX_POINT_LIGHT_NUM; ++i)
        v_vertexToPointLightDirection[i] = u_PointLightSourcePosition[i] - ePosition.xyz;
#endif
#if (MAX_SPOT_LIGHT_NUM > 0)
    for (int i = 0; i < MAX_SPOT_LIGHT_NUM; ++i)
        v_vertexToSpotLightDirection[i] = u_SpotLightSourcePosition[i] - ePosition.xyz;
#endif
#if ((MAX_DIRECTIONAL_LIGHT_NUM > 0) || (MAX_POINT_LIGHT_NUM > 0) || (MAX_SPOT_LIGHT_NUM > 0))
    v_normal = KT_NormalMatrix * normal;
#endif
    TextureCoordOut = a_texCoord;
    TextureCoordOut.y = 1.0 - TextureCoordOut.y;
    gl_Position = KT_PMatrix * ePosition;
}
)";

// ---- Fragment sources ----

const char* const positionColorFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;

void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

// Outputs the texel with no tint, reading only v_texCoord as positionTextureVert writes it.
const char* const positionTextureFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec2 v_texCoord;

void main()
{
    gl_FragColor = texture2D(KT_Texture0, v_texCoord);
}
)";

// Tints the texel by the interpolated vertex colour, component by component.
const char* const positionTextureColorFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

void main()
{
    gl_FragColor = v_fragmentColor * texture2D(KT_Texture0, v_texCoord);
}
)";

// Drops fragments whose texel alpha is at or below KT_alpha_value: with a threshold of 0.5 a texel
// of alpha 0.5 is discarded and one of 0.51 is kept, then tinted.
const char* const positionTextureColorAlphaTestFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform float KT_alpha_value;

void main()
{
    vec4 texColor = texture2D(KT_Texture0, v_texCoord);
    if ( texColor.a <= KT_alpha_value )
        discard;
    gl_FragColor = texColor * v_fragmentColor;
}
)";

// Takes only alpha from the texture: colour is the vertex colour and alpha is vertex alpha times
// texel alpha, so 0.8 and 0.5 give 0.4.
const char* const positionTextureA8ColorFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

void main()
{
    gl_FragColor = vec4( v_fragmentColor.rgb, v_fragmentColor.a * texture2D(KT_Texture0, v_texCoord).a );
}
)";

// Tints by the uniform u_color instead of a vertex colour, so a whole draw shares one tint.
const char* const positionTextureUColorFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

uniform vec4 u_color;
varying vec2 v_texCoord;

void main()
{
    gl_FragColor = texture2D(KT_Texture0, v_texCoord) * u_color;
}
)";

// Draws a disc: step gives 1 while length(v_texcoord) is at most 1 and 0 beyond, so (0.6, 0.8) of
// length 1 keeps the premultiplied colour and (0.8, 0.8) of length about 1.13 becomes transparent
// black.
const char* const positionLengthTextureColorFrag = R"(
#ifdef GL_ES
varying mediump vec4 v_color;
varying mediump vec2 v_texcoord;
#else
varying vec4 v_color;
varying vec2 v_texcoord;
#endif

void main()
{
    gl_FragColor = v_color*step(0.0, 1.0 - length(v_texcoord));
}
)";

// Treats texel alpha as a distance field with the glyph edge at 0.5; smoothstep ramps from 0.46 to
// 0.54, so dist 0.5 gives half of u_textColor's alpha, 0.54 and above all of it, 0.46 and below
// none.
const char* const labelDistanceFieldNormalFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_textColor;

void main()
{
    float dist = texture2D(KT_Texture0, v_texCoord).a;
    float width = 0.04;
    float alpha = smoothstep(0.5-width, 0.5+width, dist) * u_textColor.a;
    gl_FragColor = v_fragmentColor * vec4(u_textColor.rgb,alpha);
}
)";

// Mixes the effect colour outside the edge with the text colour inside. mu rises once sqrt(dist)
// passes 0.5, that is dist above 0.25, so the glow reaches past the glyph: at dist 0.36, sqrt is
// 0.6, mu is about 0.104 and alpha is 0, giving the effect colour at about 0.104 of its alpha.
const char* const labelDistanceFieldGlowFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_effectColor;
uniform vec4 u_textColor;

void main()
{
    float dist = texture2D(KT_Texture0, v_texCoord).a;
    float width = 0.04;
    float alpha = smoothstep(0.5-width, 0.5+width, dist);
    float mu = smoothstep(0.5, 1.0, sqrt(dist));
    vec4 color = u_effectColor*(1.0-alpha) + u_textColor*alpha;
    gl_FragColor = v_fragmentColor * vec4(color.rgb, max(alpha,mu)*color.a);
}
)";

// Colour comes from u_textColor, alpha from its alpha times texel alpha, and the result is
// multiplied by the vertex colour.
const char* const labelNormalFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_textColor;

void main()
{
    gl_FragColor = v_fragmentColor * vec4(u_textColor.rgb, u_textColor.a * texture2D(KT_Texture0, v_texCoord).a );
}
)";

// The glyph texture carries the letter in alpha and the outline in red.
const char* const labelOutlineFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_effectColor;
uniform vec4 u_textColor;

void main()
{
    vec4 texel = texture2D(KT_Texture0, v_texCoord);
    float fontAlpha = texel.a;
    float outlineAlpha = texel.r;
    if (outlineAlpha > 0.0) {
        vec4 color = u_textColor * fontAlpha + u_effectColor * (1.0 - fontAlpha);
        gl_FragColor = v_fragmentColor * vec4( color.rgb,max(fontAlpha,outlineAlpha)*color.a);
    } else {
        discard;
    }
}
)";

// Outputs u_color alone; nothing is read from a texture or a varying.
const char* const color3DFrag = R"(
#ifdef GL_ES
varying lowp vec4 DestinationColor;
#else
varying vec4 DestinationColor;
#endif
uniform vec4 u_color;

void main()
{
    gl_FragColor = u_color;
}
)";

// Samples with TextureCoordOut as the 3D vertex sources write it, already flipped in V, and tints
// by u_color.
const char* const colorTexture3DFrag = R"(
#ifdef GL_ES
varying mediump vec2 TextureCoordOut;
#else
varying vec2 TextureCoordOut;
#endif
uniform vec4 u_color;

void main()
{
    gl_FragColor = texture2D(KT_Texture0, TextureCoordOut) * u_color;
}
)";

// Declares the lights of the lit fragment sources and their varyings, and sums the lighting.
const char* const litFragmentLighting = R"(
#if (MAX_DIRECTIONAL_LIGHT_NUM > 0)
uniform vec3 u_DirLightSourceColor[MAX_DIRECTIONAL_LIGHT_NUM];
uniform vec3 u_DirLightSourceDirection[MAX_DIRECTIONAL_LIGHT_NUM];
#endif
#if (MAX_POINT_LIGHT_NUM > 0)
uniform vec3 u_PointLightSourceColor[MAX_POINT_LIGHT_NUM];
uniform float u_PointLightSourceRangeInverse[MAX_POINT_LIGHT_NUM];
#endif
#if (MAX_SPOT_LIGHT_NUM > 0)
uniform vec3 u_SpotLightSourceColor[MAX_SPOT_LIGHT_NUM];
uniform vec3 u_SpotLightSourceDirection[MAX_SPOT_LIGHT_NUM];
uniform float u_SpotLightSourceInnerAngleCos[MAX_SPOT_LIGHT_NUM];
uniform float u_SpotLightSourceOuterAngleCos[MAX_SPOT_LIGHT_NUM];
uniform float u_SpotLightSourceRangeInverse[MAX_SPOT_LIGHT_NUM];
#endif
uniform vec3 u_AmbientLightSourceColor;
uniform vec4 u_color;

#define ANY_LIGHT ((MAX_DIRECTIONAL_LIGHT_NUM > 0) || (MAX_POINT_LIGHT_NUM > 0) || (MAX_SPOT_LIGHT_NUM > 0))

#ifdef GL_ES
varying mediump vec2 TextureCoordOut;
#if (MAX_POINT_LIGHT_NUM > 0)
varying mediump vec3 v_vertexToPointLightDirection[MAX_POINT_LIGHT_NUM];
#endif
#if (MAX_SPOT_LIGHT_NUM > 0)
varying mediump vec3 v_vertexToSpotLightDirection[MAX_SPOT_LIGHT_NUM];
#endif
#if ANY_LIGHT
varying mediump vec3 v_normal;
#endif
#else
varying vec2 TextureCoordOut;
#if (MAX_POINT_LIGHT_NUM > 0)
varying vec3 v_vertexToPointLightDirection[MAX_POINT_LIGHT_NUM];
#endif
#if (MAX_SPOT_LIGHT_NUM > 0)
varying vec3 v_vertexToSpotLightDirection[MAX_SPOT_LIGHT_NUM];
#endif
#if ANY_LIGHT
varying vec3 v_normal;
#endif
#endif

vec3 computeLighting(vec3 normalVector, vec3 lightDirection, vec3 lightColor, float attenuation)
{
    float diffuse = max(dot(normalVector, lightDirection), 0.0);
    return lightColor * diffuse * attenuation;
}

// Ambient plus the diffuse term of every light.
vec4 combinedLightColor()
{
    vec4 combinedColor = vec4(u_AmbientLightSourceColor, 1.0);
#if ANY_LIGHT
    vec3 normal = normalize(v_normal);
#endif
#if (MAX_DIRECTIONAL_LIGHT_NUM > 0)
    for (int i = 0; i < MAX_DIRECTIONAL_LIGHT_NUM; ++i) {
        vec3 lightDirection = normalize(u_DirLightSourceDirection[i] * 2.0);
        combinedColor.xyz += computeLighting(normal, -lightDirection, u_DirLightSourceColor[i], 1.0);
    }
#endif
#if (MAX_POINT_LIGHT_NUM > 0)
    for (int i = 0; i < MAX_POINT_LIGHT_NUM; ++i) {
        vec3 ldir = v_vertexToPointLightDirection[i] * u_PointLightSourceRangeInverse[i];
        float attenuation = clamp(1.0 - dot(ldir, ldir), 0.0, 1.0);
        combinedColor.xyz += computeLighting(normal, normalize(v_vertexToPointLightDirection[i]),
            u_PointLightSourceColor[i], attenuation);
    }
#endif
#if (MAX_SPOT_LIGHT_NUM > 0)
    for (int i = 0; i < MAX_SPOT_LIGHT_NUM; ++i) {
        vec3 ldir = v_vertexToSpotLightDirection[i] * u_SpotLightSourceRangeInverse[i];
        float attenuation = clamp(1.0 - dot(ldir, ldir), 0.0, 1.0);
        vec3 vertexToSpotLightDirection = normalize(v_vertexToSpotLightDirection[i]);
        vec3 spotLightDirection = normalize(u_SpotLightSourceDirection[i] * 2.0);
        float spotCutoffCos = dot(spotLightDirection, -vertexToSpotLightDirection);
        attenuation *= smoothstep(u_SpotLightSourceOuterAngleCos[i], u_SpotLightSourceInnerAngleCos[i], spotCutoffCos);
        combinedColor.xyz += computeLighting(normal, vertexToSpotLightDirection, u_SpotLightSourceColor[i], attenuation);
    }
#endif
    return combinedColor;
}
)";

const char* const colorNormal3DFrag = R"(
void main()
{
#if ANY_LIGHT
    gl_FragColor = u_color * combinedLightColor();
#else
    gl_FragColor = u_color;
#endif
}
)";

// Same as colorNormal3DFrag with the texel multiplied in; TextureCoordOut is declared by
// litFragmentLighting.
const char* const colorNormalTexture3DFrag = R"(
void main()
{
#if ANY_LIGHT
    gl_FragColor = texture2D(KT_Texture0, TextureCoordOut) * u_color * combinedLightColor();
#else
    gl_FragColor = texture2D(KT_Texture0, TextureCoordOut) * u_color;
#endif
}
)";

}  // namespace kite::shaders
