/*
 * Draws one RenderFrame with OpenGL ES 3. Init must succeed first: it links the three programs and
 * creates the buffers that the passes share. Submit then clears, uploads the instance data and
 * runs the passes in order: gradient, opaque meshes, transparent meshes, ribbons and particles,
 * world 2D, overlay 2D. Meshes and textures are uploaded on first use and again when their version
 * changes. The passes share one vertex array and the global GL state, so each sets the program,
 * attributes, depth and blending it needs instead of relying on what the last one left.
 */
#include "engine/render/GlesBackend.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <span>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GlesContext.h"

namespace engine {
namespace {

// Fog and light are shared by every 3D shader.
const char* const kCommon = R"(
uniform vec4 uFogColor;
uniform vec2 uFog; // start, end; end <= start means no fog
vec3 ApplyFog(vec3 c, float depth) {
    if (uFog.y <= uFog.x) return c;
    float f = clamp((uFog.y - depth) / (uFog.y - uFog.x), 0.0, 1.0);
    return mix(uFogColor.rgb, c, f);
}
)";

// Locations 0 to 2 advance per vertex, 3 to 7 per instance. Normals go through the inverse
// transpose so that they stay perpendicular to the surface under non-uniform scale. vDepth is
// view-space z without a sign change, so fog distances count along the view's +z.
const char* const kMeshVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uView;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
    mat4 m = mat4(aM0, aM1, aM2, aM3);
    vec4 world = m * vec4(aPos, 1.0);
    vNormal = transpose(inverse(mat3(m))) * aNormal;
    vUv = aUv;
    vColor = aColor;
    vDepth = (uView * world).z;
    gl_Position = uViewProj * world;
}
)";

// Has no #version line because Fragment puts the header and ApplyFog in front of it. The diffuse
// factor is squared and scaled: a surface facing the light gets 1 * 0.6 = 0.6 of the light colour,
// one side-on gets 0.25 * 0.6 = 0.15 and one facing away gets none, leaving ambient. The gradient
// case returns early, so it gets neither light nor fog.
const char* const kMeshFs = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vDepth;
uniform int uShader; // 0 lit, 1 unlit, 2 vertical gradient
uniform vec4 uColor2;
uniform vec3 uLightDir;
uniform vec4 uLightColor;
uniform vec4 uAmbient;
out vec4 fragColor;
void main() {
    if (uShader == 2) {
        fragColor = mix(uColor2, vColor, clamp(vUv.y, 0.0, 1.0));
        return;
    }
    vec3 c = vColor.rgb;
    if (uShader == 0) {
        // Wrapped diffuse keeps the shadow side soft and the whole scene bright.
        float wrap = dot(normalize(vNormal), -uLightDir) * 0.5 + 0.5;
        vec3 light = uAmbient.rgb + uLightColor.rgb * (wrap * wrap) * 0.6;
        c *= min(light, vec3(1.2));
    }
    fragColor = vec4(ApplyFog(c, vDepth), vColor.a);
}
)";

// There is no model matrix here: positions must already be in world space, or in clip space when
// both matrices are identity as in DrawGradient.
const char* const kDynVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uView;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
    vUv = aUv;
    vColor = aColor;
    vDepth = (uView * vec4(aPos, 1.0)).z;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// For a particle, r is 0 at the sprite's centre and 1 where the circle touches its sides. Alpha
// holds up to r = 0.7, is halved at 0.85 and reaches 0 at 1, so the corners, at about 1.41, are
// discarded.
const char* const kDynFs = R"(
in vec2 vUv;
in vec4 vColor;
in float vDepth;
uniform int uKind; // 0 ribbon, 1 round particle, 2 no fog
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uKind == 1) {
        float r = length(vUv - vec2(0.5)) * 2.0;
        c.a *= 1.0 - smoothstep(0.7, 1.0, r);
        if (c.a <= 0.0) discard;
    }
    fragColor = uKind == 2 ? c : vec4(ApplyFog(c.rgb, vDepth), c.a);
}
)";

const char* const kUiVs = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPos, 0.0, 1.0);
}
)";

// A complete shader with its own header, so it is linked without Fragment and gets no fog. An
// untextured batch samples white, which leaves the vertex colour as it is.
const char* const kUiFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); }
)";

// Returns 0 on failure, with nothing left to free. The driver's log is cut to fit 1024 bytes, and
// error may be null.
GLuint Compile(GLenum type, const std::string& src, std::string* error) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error != nullptr) *error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Returns 0 if either stage or the link fails, after freeing what was made so far.
GLuint Link(const std::string& vs, const std::string& fs, std::string* error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (v == 0) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (f == 0) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Flagging the shaders for deletion here is enough: GL keeps them while they are attached and
    // frees them along with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error != nullptr) *error = std::string("shader link failed: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// GLSL requires #version to come first, and ES fragment shaders have no default float precision,
// so both precede kCommon, which in turn must precede the body that calls ApplyFog.
std::string Fragment(const char* body) { return std::string("#version 300 es\nprecision highp float;\n") + kCommon + body; }

// Gives -1 for a uniform that the linker dropped as unused; the glUniform calls silently ignore
// that location.
GLint U(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

// The program must already be current, because glUniform writes to the program in use and not to
// p.
void SetCommon(GLuint p, const RenderFrame& f) {
    const glm::mat4 vp = f.projection * f.view;
    glUniformMatrix4fv(U(p, "uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
    glUniformMatrix4fv(U(p, "uView"), 1, GL_FALSE, glm::value_ptr(f.view));
    glUniform4fv(U(p, "uFogColor"), 1, glm::value_ptr(f.fogColor));
    // Without fog, start and end are both 0, which meets the shader's end <= start test and
    // returns the colour unchanged.
    if (f.fog) glUniform2f(U(p, "uFog"), f.fogStart, f.fogEnd);
    else glUniform2f(U(p, "uFog"), 0.0f, 0.0f);
}

// One vertex attribute of an interleaved buffer.
struct Attribute {
    // Must match the layout(location) numbers in the vertex shader that the table feeds.
    GLuint location;
    GLint components;
    GLenum type;
    GLboolean normalized;
    // In bytes from the start of one vertex or instance.
    std::size_t offset;
};

constexpr Attribute kMeshAttributes[] = {
    {0, 3, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, position)},
    {1, 3, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, normal)},
    {2, 2, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, uv)},
};
// Per instance: the model matrix's four columns, then the colour.
constexpr std::size_t kInstanceFloats = 20;
// Each matrix column is four floats, so the third one, at location 5, starts at byte 32 and the
// colour at byte 64 of an 80-byte instance.
constexpr Attribute kInstanceAttributes[] = {
    {3, 4, GL_FLOAT, GL_FALSE, 0 * sizeof(float)},  {4, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float)},
    {5, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float)},  {6, 4, GL_FLOAT, GL_FALSE, 12 * sizeof(float)},
    {7, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float)},
};
constexpr Attribute kDynamicAttributes[] = {
    {0, 3, GL_FLOAT, GL_FALSE, offsetof(DynamicVertex, position)},
    {1, 2, GL_FLOAT, GL_FALSE, offsetof(DynamicVertex, uv)},
    {2, 4, GL_FLOAT, GL_FALSE, offsetof(DynamicVertex, color)},
};
// The colour is four normalised bytes, so the shader sees 255 as 1.0.
constexpr Attribute k2DAttributes[] = {
    {0, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex2D, x)},
    {1, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex2D, u)},
    {2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex2D, rgba)},
};

// Points the attributes at the bound array buffer, starting base bytes in.
void PointAttributes(std::span<const Attribute> attributes, GLsizei stride, std::uintptr_t base = 0) {
    // glVertexAttribPointer records the array buffer bound at the time of the call, so bind the
    // right buffer first. With a buffer bound, the pointer argument is a byte offset into it.
    for (const Attribute& a : attributes)
        glVertexAttribPointer(a.location, a.components, a.type, a.normalized, stride,
                              reinterpret_cast<void*>(base + a.offset));
}

// Enables locations [0, count) as per-vertex (or, from firstInstanced on, per-instance)
// attributes and disables the ones above, so one pass never reads another's state.
void UseAttributes(GLuint count, GLuint firstInstanced = 8) {
    for (GLuint a = 0; a < 8; ++a) {
        if (a < count) glEnableVertexAttribArray(a);
        else glDisableVertexAttribArray(a);
        // A divisor of 1 advances the attribute once per instance, 0 once per vertex. With
        // UseAttributes(8, 3), locations 0 to 2 get 0 and 3 to 7 get 1.
        glVertexAttribDivisor(a, a >= firstInstanced && a < count ? 1 : 0);
    }
}

void FreeMesh(GlesBackend::GpuMesh& g) {
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
}

void FreeTexture(GlesBackend::GpuTexture& g) { glDeleteTextures(1, &g.id); }

void SetBlend(bool on) {
    if (on) {
        glEnable(GL_BLEND);
        // Alpha uses GL_ONE for the source so that drawing over an opaque target keeps it opaque:
        // source alpha 0.5 over 1 gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

} // namespace

GlesBackend::GlesBackend() = default;

GlesBackend::~GlesBackend() {
    // The context may already be gone at exit; deleting names of a dead context is harmless.
    meshes_.Clear(FreeMesh);
    textures_.Clear(FreeTexture);
    const GLuint buffers[] = {instanceVbo_, dynVbo_, uiVbo_, uiIbo_};
    for (GLuint b : buffers)
        if (b != 0) glDeleteBuffers(1, &b);
    if (white_ != 0) glDeleteTextures(1, &white_);
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
    // A failed Init leaves the program that did not link, and those after it, at 0.
    for (GLuint p : {meshProgram_, dynProgram_, uiProgram_})
        if (p != 0) glDeleteProgram(p);
}

// Needs a current GL context. Each link runs only if the one before it worked, so error keeps the
// message of the first failure and testing uiProgram_ covers all three.
bool GlesBackend::Init(std::string* error) {
    meshProgram_ = Link(kMeshVs, Fragment(kMeshFs), error);
    dynProgram_ = meshProgram_ != 0 ? Link(kDynVs, Fragment(kDynFs), error) : 0;
    uiProgram_ = dynProgram_ != 0 ? Link(kUiVs, kUiFs, error) : 0;
    if (uiProgram_ == 0) return false;
    glGenVertexArrays(1, &vao_);
    GLuint buffers[4];
    glGenBuffers(4, buffers);
    instanceVbo_ = buffers[0];
    dynVbo_ = buffers[1];
    uiVbo_ = buffers[2];
    uiIbo_ = buffers[3];
    // One white texel stands in wherever Texture has no usable image, so the 2D shader needs no
    // untextured variant.
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const std::uint32_t px = 0xFFFFFFFFu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &px);
    // The default minifying filter expects mipmaps; without this the one-level texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// Looks the mesh up by gpuId and uploads it if it is new, its version differs or its index count
// differs. Edits that keep the index count need a new version to be seen. A cache hit binds
// nothing, so the caller must bind both buffers itself.
const GlesBackend::GpuMesh& GlesBackend::Upload(const Mesh& mesh) {
    GpuMesh& g = meshes_[mesh.gpuId];
    if (g.vbo != 0 && g.version == mesh.version && g.indexCount == static_cast<int>(mesh.indices.size())) return g;
    if (g.vbo == 0) {
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    // The element buffer binding belongs to the bound vertex array, so this also changes vao_
    // during a frame.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<int>(mesh.indices.size());
    g.version = mesh.version;
    return g;
}

// Returns a texture name to bind, uploading when the image is new or its version changed. A null
// image, an empty size or too few bytes gives the white texture; a 64 by 64 image needs 64 * 64 *
// 4 = 16384 bytes, and checking that keeps glTexImage2D from reading past the end of rgba.
unsigned GlesBackend::Texture(const Texture2D* tex) {
    if (tex == nullptr || tex->width <= 0 || tex->height <= 0 ||
        tex->rgba.size() < static_cast<std::size_t>(tex->width) * static_cast<std::size_t>(tex->height) * 4)
        return white_;
    GpuTexture& g = textures_[tex->gpuId];
    if (g.id != 0 && g.version == tex->version) return g.id;
    if (g.id == 0) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width, tex->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, tex->rgba.data());
    // Filtering is set during an upload, so a change to linearFilter takes effect with the next
    // version. Neither filter uses mipmaps, as only level 0 exists.
    const GLint filter = tex->linearFilter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Clamping stops linear filtering at a border from blending in texels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g.version = tex->version;
    return g.id;
}

void GlesBackend::DrawGradient(const RenderFrame& f) {
    // A full-screen pair of triangles in clip space behind everything.
    const glm::vec4 t = f.gradientTop, b = f.gradientBottom;
    const DynamicVertex v[6] = {{{-1, -1, 0}, {0, 0}, b}, {{1, -1, 0}, {1, 0}, b}, {{1, 1, 0}, {1, 1}, t},
                                {{-1, -1, 0}, {0, 0}, b}, {{1, 1, 0}, {1, 1}, t}, {{-1, 1, 0}, {0, 1}, t}};
    glUseProgram(dynProgram_);
    // Identity matrices let the corners pass through as clip coordinates. DrawDynamic shares this
    // program and sets the real matrices again through SetCommon.
    const glm::mat4 identity{1.0f};
    glUniformMatrix4fv(U(dynProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix4fv(U(dynProgram_, "uView"), 1, GL_FALSE, glm::value_ptr(identity));
    // Kind 2 skips fog, so the fog uniforms need not be set here.
    glUniform1i(U(dynProgram_, "uKind"), 2);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
    UseAttributes(3);
    PointAttributes(kDynamicAttributes, sizeof(DynamicVertex));
    // The gradient neither tests nor writes depth, so whatever is drawn later lands on top of it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    SetBlend(false);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

// Draws the batches of one kind, opaque or transparent, in the order the frame lists them. Submit
// must have filled instanceVbo_ first, in the order of f.items.
void GlesBackend::DrawMeshes(const RenderFrame& f, bool transparent) {
    glUseProgram(meshProgram_);
    SetCommon(meshProgram_, f);
    glUniform3fv(U(meshProgram_, "uLightDir"), 1, glm::value_ptr(f.lightDirection));
    glUniform4fv(U(meshProgram_, "uLightColor"), 1, glm::value_ptr(f.lightColor));
    glUniform4fv(U(meshProgram_, "uAmbient"), 1, glm::value_ptr(f.ambient));
    const GLint shaderLoc = U(meshProgram_, "uShader");
    const GLint color2Loc = U(meshProgram_, "uColor2");
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Transparent surfaces are tested against depth but do not write it, or a near one drawn first
    // would hide those behind it.
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    SetBlend(transparent);
    UseAttributes(8, 3);
    constexpr auto kStride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));
    for (const DrawBatch& b : f.batches) {
        if (b.transparent != transparent) continue;
        // The first item supplies the mesh, shader and material for the whole batch, so items may
        // share a batch only if they agree on these. The matrix and colour are per instance.
        const DrawItem& head = f.items[b.first];
        const GpuMesh& g = Upload(*head.mesh);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        PointAttributes(kMeshAttributes, sizeof(MeshVertex));
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // ES 3.0 has no base-instance draw, so the attribute pointers are moved to the batch's
        // first instance instead: b.first = 3 starts at 3 * 20 * 4 = 240 bytes.
        PointAttributes(kInstanceAttributes, kStride, std::uintptr_t{b.first} * kInstanceFloats * sizeof(float));
        // The enum's values must match the numbers that kMeshFs compares uShader with.
        glUniform1i(shaderLoc, static_cast<int>(head.shader));
        const glm::vec4 c2 = head.material != nullptr ? head.material->GetColor("_Color2") : glm::vec4(1.0f);
        glUniform4fv(color2Loc, 1, glm::value_ptr(c2));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    }
    // Switches off the per-instance locations 3 to 7 and resets their divisors.
    UseAttributes(3);
}

// Uploads the frame's ribbon and particle vertices once, then draws each batch as a range of them.
// Running after the meshes with depth writes off, they are hidden by opaque geometry but do not
// hide one another.
void GlesBackend::DrawDynamic(const RenderFrame& f) {
    if (f.dynamicBatches.empty()) return;
    glUseProgram(dynProgram_);
    SetCommon(dynProgram_, f);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.dynamicVertices.size() * sizeof(DynamicVertex)),
                 f.dynamicVertices.data(), GL_STREAM_DRAW);
    UseAttributes(3);
    PointAttributes(kDynamicAttributes, sizeof(DynamicVertex));
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    SetBlend(true);
    const GLint kindLoc = U(dynProgram_, "uKind");
    for (const DynamicBatch& d : f.dynamicBatches) {
        glUniform1i(kindLoc, d.kind == DynamicKind::Particles ? 1 : 0);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(d.firstVertex), static_cast<GLsizei>(d.vertexCount));
    }
}

// Draws world lists through the camera with a depth test, or overlay lists in pixels without one.
// Within a list, later batches cover earlier ones because depth is never written.
void GlesBackend::Draw2D(const RenderFrame& f, const std::vector<const DrawList2D*>& lists, bool world) {
    if (lists.empty()) return;
    glUseProgram(uiProgram_);
    glUniform1i(U(uiProgram_, "uTex"), 0);
    // Texture binds to the active unit when it uploads, so unit 0, the one uTex reads, must be
    // active before the loop.
    glActiveTexture(GL_TEXTURE0);
    SetBlend(true);
    glDepthMask(GL_FALSE);
    if (world) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    // Overlay lists are in pixels from the bottom-left corner.
    const glm::mat4 pixels{glm::vec4(2.0f / static_cast<float>(f.width), 0, 0, 0), glm::vec4(0, 2.0f / static_cast<float>(f.height), 0, 0),
                           glm::vec4(0, 0, 1, 0), glm::vec4(-1, -1, 0, 1)};
    for (const DrawList2D* l : lists) {
        if (l->vertices.empty() || l->indices.empty()) continue;
        // In the overlay matrix a width of 800 maps x = 0 to -1, 400 to 0 and 800 to 1.
        const glm::mat4 mvp = world ? f.projection * f.view * l->model : pixels;
        glUniformMatrix4fv(U(uiProgram_, "uMvp"), 1, GL_FALSE, glm::value_ptr(mvp));
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(l->vertices.size() * sizeof(Vertex2D)), l->vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(l->indices.size() * sizeof(std::uint32_t)), l->indices.data(),
                     GL_STREAM_DRAW);
        // The mesh passes may not have run this frame (a screen with no camera), so the
        // 2D pass sets up its own attribute state.
        UseAttributes(3);
        PointAttributes(k2DAttributes, sizeof(Vertex2D));
        for (const Batch2D& b : l->batches) {
            if (b.indexCount == 0) continue;
            // Binding the result is needed even though Texture may bind it, because a cached
            // texture comes back unbound.
            glBindTexture(GL_TEXTURE_2D, Texture(b.texture));
            if (b.scissor) {
                glEnable(GL_SCISSOR_TEST);
                // GL counts scissor boxes in framebuffer pixels from the bottom-left, for world
                // lists too.
                glScissor(b.scissorX, b.scissorY, b.scissorW, b.scissorH);
            }
            // With an element buffer bound, the last argument is a byte offset: firstIndex = 6
            // gives 24.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(b.firstIndex) * sizeof(std::uint32_t)));
            // Left on, the scissor would clip the next batch and also the glClear of the next
            // frame.
            if (b.scissor) glDisable(GL_SCISSOR_TEST);
        }
    }
}

// Runs one frame from clear to resolve and returns its counts. The caches are collected before the
// size check, so that still happens for a frame with no area, which draws nothing and returns
// empty stats.
FrameStats GlesBackend::Submit(const RenderFrame& f) {
    meshes_.Collect(FreeMesh);
    textures_.Collect(FreeTexture);
    if (f.width <= 0 || f.height <= 0) return {};
    // With no target set, drawing goes to whichever framebuffer is bound.
    if (target_ != nullptr) {
        target_->Resize(f.width, f.height);
        target_->Bind();
    }
    glViewport(0, 0, f.width, f.height);
    glDisable(GL_CULL_FACE);
    // glClear obeys the depth mask, so with writes off the depth buffer would keep its old
    // contents.
    glDepthMask(GL_TRUE);
    const glm::vec4 bg = f.clearColor ? f.backgroundColor : glm::vec4(0, 0, 0, 1);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Must come before the passes, since attribute pointers and the element buffer binding are
    // stored in the bound vertex array.
    glBindVertexArray(vao_);

    if (f.hasCamera) {
        if (f.gradient) DrawGradient(f);
        // All instances of the frame go up in one buffer; batches point into it.
        instanceData_.resize(f.items.size() * kInstanceFloats);
        // Items keep their index, which is what lets DrawBatch::first address the buffer. glm
        // stores matrices by column, so the 16 floats copy straight into locations 3 to 6.
        for (std::size_t i = 0; i < f.items.size(); ++i) {
            float* d = instanceData_.data() + i * kInstanceFloats;
            const float* m = glm::value_ptr(f.items[i].model);
            std::copy(m, m + 16, d);
            const glm::vec4& c = f.items[i].color;
            d[16] = c.r;
            d[17] = c.g;
            d[18] = c.b;
            d[19] = c.a;
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)), instanceData_.data(),
                     GL_STREAM_DRAW);
        // Opaque meshes go first so that their depth is in place when the blended passes test
        // against it.
        DrawMeshes(f, false);
        DrawMeshes(f, true);
        DrawDynamic(f);
        Draw2D(f, f.worldLists, true);
    }
    // Runs without a camera too, and last, so the overlay covers the scene.
    Draw2D(f, f.overlayLists, false);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    // Resolve must follow the last draw into the target.
    if (target_ != nullptr) target_->Resolve();
    return CountFrame(f);
}

} // namespace engine
