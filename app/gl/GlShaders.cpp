/*
 * Supplies the GLSL texts for lit meshes, projected pictures, shadow depth, sky and particles, and
 * turns a vertex and fragment pair into a linked program. Building puts the header for the current
 * GL in front of each text, compiles both stages, links them and keeps only the program id.
 * Uniform locations are then looked up by name on first use and remembered until the program is
 * released. Stages meet by variable name and type, and kLitVertex's outputs are read by two
 * fragment texts, so a change to one of those outputs has to be made in all three. Every step
 * needs a current GL context.
 */
#include "app/gl/GlShaders.h"

#include <vector>

namespace kb::gl {
namespace shaders {

// Attributes 0..3 come from the mesh, 4..7 are the instance's world matrix.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadowPos;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = normalize(transpose(inverse(mat3(aModel))) * aNormal);
  vUv = aUv;
  vColor = aColor;
  // a small push along the normal keeps lit faces from shadowing themselves
  vShadowPos = uShadowMatrix * vec4(world.xyz + vNormal * 0.04, 1.0);
  gl_Position = uViewProj * world;
}
)";

// Dirt is mixed in before lighting, so it also affects unlit surfaces. Smoothness 0 gives a
// highlight exponent of 2 and smoothness 1 gives 2048. A lamp's strength is (1 - d²/range²)², so
// at half its range 0.56 is left and at the range nothing. uLightSpot.w is the cosine of the
// cone's edge; no cosine is below -1, so a value of -1.5 or less means no cone. With 0.8 the light
// rises from zero at 0.8 to full at 0.85. Shadows fade out over the outer twelfth of the map.
// Alpha is not multiplied into the colour.
const char* const kLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadowPos;
layout(location = 0) out vec4 fragColor;

uniform vec4 uBaseColor;
uniform sampler2D uBaseMap;
uniform vec3 uSpecColor;
uniform float uSmoothness;
uniform float uSpecularHighlights;
uniform vec3 uEmission;
uniform sampler2D uEmissionMap;
uniform float uOcclusion;
uniform float uDirt;
uniform int uUnlit;
uniform samplerCube uReflection;
uniform float uReflectionStrength;

uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uShadowOn;
uniform float uShadowStrength;
uniform highp sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform vec2 uShadowBias;
uniform int uShadowSoft;
// 8 = DrawPlan::kMaxLamps
uniform int uLightCount;
uniform vec4 uLightPosRange[8];
uniform vec4 uLightColor[8];
uniform vec4 uLightSpot[8];
uniform vec3 uAmbSky;
uniform vec3 uAmbEquator;
uniform vec3 uAmbGround;
uniform vec3 uFogColor;
uniform float uFogDensity;

float sunShadow(float ndl) {
  if (uShadowOn == 0) return 1.0;
  vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
  float bias = uShadowBias.x + uShadowBias.y * (1.0 - ndl);
  float lit = 0.0;
  if (uShadowSoft == 0) {
    lit = texture(uShadowMap, vec3(p.xy, p.z - bias));  // one tap: the map's own 2 x 2 comparison filter
  } else {
    for (int y = -1; y <= 1; ++y)
      for (int x = -1; x <= 1; ++x)
        lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, p.z - bias));
    lit /= 9.0;
  }
  // fade out towards the rim of the shadow area so its edge is never seen
  vec2 edge = min(p.xy, 1.0 - p.xy);
  float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
  return mix(1.0, mix(1.0 - uShadowStrength, 1.0, lit), fade);
}

vec3 highlight(vec3 n, vec3 l, vec3 v, float shininess) {
  vec3 h = normalize(l + v);
  float s = pow(max(dot(n, h), 0.0), shininess) * (shininess + 8.0) / 25.0;
  return uSpecColor * s * uSpecularHighlights;
}

void main() {
  vec4 base = uBaseColor * texture(uBaseMap, vUv) * vColor;
  vec3 emissionTex = texture(uEmissionMap, vUv).rgb;
  vec3 emission = uEmission * emissionTex;
  // a dirty car: its dirt picture (the emission map) settles over the paint and dulls its shine
  float dirt = clamp(uDirt, 0.0, 1.0);
  base.rgb = mix(base.rgb, emissionTex * 0.8, dirt * 0.75);
  vec3 color;
  if (uUnlit != 0) {
    color = base.rgb + emission;
  } else {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - vWorldPos);
    float gloss = clamp(uSmoothness, 0.0, 1.0) * (1.0 - 0.8 * dirt);
    float shininess = exp2(10.0 * gloss + 1.0);
    float ao = 1.0 - 0.7 * clamp(uOcclusion, 0.0, 1.0);
    vec3 ambient = n.y >= 0.0 ? mix(uAmbEquator, uAmbSky, n.y) : mix(uAmbEquator, uAmbGround, -n.y);
    vec3 diffuse = ambient * ao;
    vec3 spec = vec3(0.0);
    vec3 l = -uSunDir;
    float ndl = max(dot(n, l), 0.0);
    if (ndl > 0.0) {
      float sh = sunShadow(ndl);
      diffuse += uSunColor * ndl * sh;
      spec += uSunColor * highlight(n, l, v, shininess) * ndl * sh;
    }
    for (int i = 0; i < uLightCount; ++i) {
      vec3 d = uLightPosRange[i].xyz - vWorldPos;
      float dist = length(d);
      vec3 ld = d / max(dist, 1e-4);
      float fall = clamp(1.0 - (dist * dist) / (uLightPosRange[i].w * uLightPosRange[i].w), 0.0, 1.0);
      fall *= fall;
      if (uLightSpot[i].w > -1.5) fall *= smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.25), dot(-ld, uLightSpot[i].xyz));
      float nl = max(dot(n, ld), 0.0);
      diffuse += uLightColor[i].rgb * nl * fall;
      spec += uLightColor[i].rgb * highlight(n, ld, v, shininess) * nl * fall;
    }
    color = base.rgb * diffuse + spec * (1.0 - 0.85 * dirt) + emission;
    if (uReflectionStrength > 0.0) {
      float fresnel = pow(1.0 - max(dot(n, v), 0.0), 5.0);
      float amount = gloss * gloss * (0.12 + 0.88 * fresnel) * uReflectionStrength * ao;
      color += texture(uReflection, reflect(-v, n)).rgb * amount;
    }
  }
  float dist = length(uCameraPos - vWorldPos) * uFogDensity;
  color = mix(uFogColor, color, exp(-dist * dist));
  fragColor = vec4(color, base.a);
}
)";

// Takes the same inputs as kLitFragment, so it links with kLitVertex. A point is moved into the
// projector's space, where uSize is the picture's full width and height: with a width of 4, x = 1
// samples u = 0.75, and anything beyond 2 to either side is discarded. Light falls off linearly
// between the clip distances, so with 1 and 5 a point at depth 2 gets 0.75 of it. Fog fades the
// result to black instead of to the fog colour, because this light is added to a surface that has
// already been fogged.
const char* const kProjectorFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadowPos;
layout(location = 0) out vec4 fragColor;
uniform mat4 uWorldToProjector;
uniform vec3 uProjectorDir;
uniform vec2 uSize;
uniform vec2 uClip;
uniform vec3 uTint;
uniform sampler2D uPicture;
uniform vec3 uCameraPos;
uniform float uFogDensity;
void main() {
  vec3 p = (uWorldToProjector * vec4(vWorldPos, 1.0)).xyz;
  vec2 uv = p.xy / uSize + 0.5;
  if (p.z < uClip.x || p.z > uClip.y || uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0) discard;
  float facing = dot(normalize(vNormal), -uProjectorDir);
  if (facing <= 0.0) discard;
  float depthFade = 1.0 - (p.z - uClip.x) / max(uClip.y - uClip.x, 1e-4);
  float dist = length(uCameraPos - vWorldPos) * uFogDensity;
  vec3 c = texture(uPicture, uv).rgb * uTint * depthFade * facing * exp(-dist * dist);
  fragColor = vec4(c, 1.0);
}
)";

// Keeps the position at 0 and the instance matrix at 4, as kLitVertex does, so the same vertex and
// instance layout feeds both passes.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * aModel * vec4(aPosition, 1.0); }
)";

// Depth is written without any shader output, so the body stays empty.
const char* const kShadowFragment = R"(
void main() {}
)";

// Vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3), which needs no vertex buffer, only a
// draw of three vertices. With z equal to w the depth is the far plane's 1.0, so a strict
// less-than test against a depth buffer cleared to 1.0 would reject the sky.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  // one triangle that covers the screen, from the vertex number alone
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view direction comes from unprojecting the pixel on the near and far planes, so no camera
// position is needed. The power of 900 makes the small sun disc: 1 degree off centre it still
// gives about 0.87, at 5 degrees about 0.03. The power of 12 gives the wide glow around it. With
// fog on, a direction with y of -0.02 or lower is pure fog colour, y = 0.10 is half fog, and from
// 0.22 up there is none.
const char* const kSkyFragment = R"(
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uFogColor;
uniform float uFogOn;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec4 near = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec3 d = normalize(far.xyz / far.w - near.xyz / near.w);
  vec3 c = d.y >= 0.0 ? mix(uHorizon, uTop, pow(d.y, 0.5)) : mix(uHorizon, uBottom, pow(-d.y, 0.35));
  float sun = max(dot(d, -uSunDir), 0.0);
  c += uSunColor * (pow(sun, 900.0) * 2.0 + pow(sun, 12.0) * 0.18);
  // the sky meets the fog at the horizon, so distant ground melts into it
  c = mix(c, uFogColor, uFogOn * (1.0 - smoothstep(-0.02, 0.22, d.y)));
  fragColor = vec4(c, 1.0);
}
)";

// Corners are expected from -0.5 to 0.5, since adding 0.5 gives the sprite coordinates. The length
// of aStretchRot.xyz chooses the kind: above 1e-4 it is the streak's direction and length and w is
// ignored, otherwise w is a rotation in radians. A streak 0.01 wide seen from 20 m with a pixel
// spread of 0.001 needs 2 * 0.001 * 20 = 0.04, so it is drawn 0.04 wide with its alpha cut to a
// quarter.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aStretchRot;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uCameraPos;
uniform float uPixelSpread;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorldPos;
void main() {
  vec3 center = aCenterSize.xyz;
  float size = aCenterSize.w;
  vec3 world;
  float travel = length(aStretchRot.xyz);
  vColor = aColor;
  if (travel > 1e-4) {
    // a streak along its motion, turned to face the camera (rain): never thinner than two
    // pixels, the far ones fainter instead
    vec3 along = aStretchRot.xyz / travel;
    vec3 side = normalize(cross(along, uCameraPos - center));
    float least = 2.0 * uPixelSpread * length(uCameraPos - center);
    if (least > size) vColor.a *= size / least;
    size = max(size, least);
    world = center + side * aCorner.x * size + along * aCorner.y * travel;
  } else {
    float c = cos(aStretchRot.w), s = sin(aStretchRot.w);
    vec2 k = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y) * size;
    world = center + uCamRight * k.x + uCamUp * k.y;
  }
  vUv = aCorner + 0.5;
  vWorldPos = world;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorldPos;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uSprite;
uniform vec4 uTint;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uAdditive;
uniform vec3 uLight;
void main() {
  vec4 c = texture(uSprite, vUv) * vColor * uTint;
  // blended puffs (smoke, rain) take the scene's light; additive ones (flames) glow by themselves
  if (uAdditive == 0) c.rgb *= uLight;
  float dist = length(uCameraPos - vWorldPos) * uFogDensity;
  float f = exp(-dist * dist);
  if (uAdditive != 0) c.rgb *= c.a * f;
  else c.rgb = mix(uFogColor, c.rgb, f);
  fragColor = c;
}
)";

}  // namespace shaders

const char* glslHeader() {
  // GLSL ES has no default float precision in fragment shaders, so without that line they would
  // not compile.
  return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
}

namespace {
// Returns the shader's id, which the caller must delete, or 0 with the driver's log in error.
GLuint compile(GLenum stage, const char* source, const char* name, std::string* error) {
  const GLuint s = glCreateShader(stage);
  // GL joins the strings in order, and #version has to come before any other code, so the header
  // goes first.
  const char* parts[2] = {glslHeader(), source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The reported length counts the closing zero and is 0 when there is no log. At least one
    // zeroed byte is kept so that log.data() is still a valid empty string.
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error) *error = std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

// Deletes a program that is still built, so its context must be current at that point; after
// release() no GL call is made.
GlProgram::~GlProgram() { release(); }

// Locations belong to one linked program, so they are dropped along with it. Calling this again
// has no effect.
void GlProgram::release() {
  if (id_) glDeleteProgram(id_);
  id_ = 0;
  locations_.clear();
}

// A name the program doesn't use gives -1, which is remembered too; glUniform calls ignore that
// location, so callers need no check.
GLint GlProgram::uniform(const char* name) const {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  const GLint loc = glGetUniformLocation(id_, name);
  locations_.emplace(name, loc);
  return loc;
}

// The old program goes first, so a failed build leaves id 0 and not the earlier program.
bool GlProgram::build(const char* name, const char* vertex, const char* fragment, std::string* error) {
  release();
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex, name, error);
  if (!vs) return false;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, name, error);
  if (!fs) {
    // Not attached to a program yet, so nothing else would free it.
    glDeleteShader(vs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Attached shaders are only marked here and disappear with the program, so later paths have no
  // shaders to clean up.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetProgramInfoLog(id_, static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error) *error = std::string(name) + " program link: " + log.data();
    // Comes after the log is read, since deleting the program would take its log away.
    release();
    return false;
  }
  return true;
}

}  // namespace kb::gl
