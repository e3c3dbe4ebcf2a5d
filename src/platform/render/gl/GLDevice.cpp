/*
 * Draws a frame's views, sky, motion blur and interface into targets of its own, then shows the
 * result or hands it back. A frame runs from BeginFrame through BeginView with its Draw and
 * DrawSky calls, then ApplyMotionBlur and DrawOverlay where wanted, to EndFrame. The newest
 * picture moves between the scene, compose, accumulation and full-size targets, and flags in Impl
 * tell the next step where it is. Meshes, textures and programs are made on first use and kept;
 * BeginFrame frees the buffers of meshes and textures that were released. The GL context must be
 * current throughout, construction and destruction included.
 */
#include "platform/render/gl/GLDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <cstring>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "platform/render/DrawList2D.h"
#include "platform/render/GpuResources.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/OverlayLayer.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GLShaders.h"
#include "platform/scene/Log.h"

namespace tl {
namespace {

// How many of a view's draws a software rasteriser is handed at a time (see `software`): found
// by measuring Level1 at top speed on two cores, where 10 to 15 do about as well, 5 a little
// worse and one batch for the whole view clearly worse.
constexpr int kDrawsPerFlush = 12;

// Each bit adds one #define when Surface builds a program, and their sum is the program's place in
// Impl::surface: lit, textured and with lamps is 1 + 2 + 32 = 35. A new bit takes the next power
// of two and doubles kVariantCount, which sizes that array and bounds the loop in
// CompileAllShaders.
enum VariantBits : unsigned { kLit = 1, kTextured = 2, kCutout = 4, kLightmap = 8, kAdditive = 16, kLamps = 32, kVariantCount = 64 };

// The layout of mesh, dome and sun vertices in GL buffers. The attribute pointers find the fields
// by offsetof, so a field may move, but its type and count must agree with the
// glVertexAttribPointer calls.
struct Vertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    float uv[2];
    float uv2[2];
};
// Two triples of floats, four bytes and two pairs of floats: 12 + 12 + 4 + 8 + 8 = 44, so the
// struct has no padding.
static_assert(sizeof(Vertex) == 44, "vertex layout");

// The GL copy of one Mesh. MeshBuffers compares version with the mesh's own to see whether the
// copy is out of date; a vao of zero means that nothing has been made yet.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint32_t version = 0;
};

// The GL copy of one Texture, brought up to date by TextureId in the same way: an id of zero or a
// differing version leads to an upload.
struct GpuTexture {
    GLuint id = 0;
    std::uint32_t version = 0;
    int width = 0, height = 0;
};

// A framebuffer with its attachments. Without multisampling the colour is a texture that later
// passes can sample; with it the colour is a renderbuffer and colorTexture stays zero, so the
// picture must be blitted to another target before a shader can read it. Nothing is freed when a
// Target goes out of scope: its holder calls Release.
struct Target {
    GLuint fbo = 0;
    GLuint colorTexture = 0;
    GLuint colorBuffer = 0;  // multisampled colour
    GLuint depth = 0;
    int width = 0, height = 0, samples = 0;
    std::uint64_t lastFrame = 0;  // accumulation buffers: the frame they were last blended in

    // Ends with a blank Target, so a second call finds only zeros and EnsureTarget sees that the
    // target has to be made.
    void Release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (colorTexture) glDeleteTextures(1, &colorTexture);
        if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
        if (depth) glDeleteRenderbuffers(1, &depth);
        *this = Target{};
    }
};

// One linked shader variant and what was last sent to it. Uniform values stay with their program,
// so Draw compares viewSerial and lampMask and sends the view's and the lamps' values again only
// when they differ. A location left at -1, for a uniform the variant does not have, is ignored by
// the glUniform calls.
struct SurfaceProgram {
    GLuint id = 0;
    // Set after a failed build, so that a broken variant is not compiled again at each draw that
    // asks for it.
    bool failed = false;
    std::uint64_t viewSerial = 0;
    std::uint32_t lampMask = 0;  // the lamps now in its uniforms
    GLint viewProj = -1, textureST = -1, textureFade = -1, color = -1, vertexColors = -1, emission = -1, alphaCutoff = -1, specular = -1;
    GLint cameraPosition = -1, sunDirection = -1, sunColor = -1, ambientSky = -1, ambientEquator = -1, ambientGround = -1;
    GLint lampCount = -1, spotCount = -1, lampPositionRange = -1, lampColor = -1, lampDirectionCos = -1, lampCosInner = -1;
    GLint fog = -1, fogColor = -1;
};

// Answers a shader the caller must delete, or 0 after adding the driver's message to `log`.
// Messages are appended, so one log can collect those of several shaders.
GLuint Compile(GLenum type, const std::string& source, std::string& log) {
    GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The driver may report a length of 0; the buffer then still has one character to point
        // at.
        std::string msg(static_cast<std::size_t>(std::max(len, 1)), '\0');
        glGetShaderInfoLog(s, len, nullptr, msg.data());
        log += (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + msg;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Compiles both stages before judging either, so the log can name errors in both. The header goes
// in front of each source, which is how the version line and a variant's #defines reach the vertex
// and the fragment shader alike.
GLuint Link(const std::string& header, const char* vs, const char* fs, std::string& log) {
    GLuint v = Compile(GL_VERTEX_SHADER, header + vs, log);
    GLuint f = Compile(GL_FRAGMENT_SHADER, header + fs, log);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Shaders attached to a program are only marked for deletion here and disappear along with it,
    // so the program's id is all that has to be kept.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::string msg(static_cast<std::size_t>(std::max(len, 1)), '\0');
        glGetProgramInfoLog(p, len, nullptr, msg.data());
        log += "link: " + msg;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Colour targets hold blue-green-red-alpha bytes where the API allows it (desktop GL): that is
// the order a software rasteriser keeps windows in, and it draws into and copies out of such a
// target far quicker than one in red-green-blue-alpha order. OpenGL ES keeps RGBA.
void MakeTarget(Target& t, int w, int h, int samples, bool depth, bool gles) {
    // Frees what the target held, so that it can be remade in place. The new framebuffer stays
    // bound afterwards; whoever draws next has to bind the target it wants.
    t.Release();
    t.width = w;
    t.height = h;
    t.samples = samples;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    // Sample counts of 0 and 1 both mean no multisampling and give a texture.
    if (samples > 1) {
        glGenRenderbuffers(1, &t.colorBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, t.colorBuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.colorBuffer);
    } else {
        glGenTextures(1, &t.colorTexture);
        glBindTexture(GL_TEXTURE_2D, t.colorTexture);
        if (gles) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        } else {
            // The unsized internal format lets the driver store the bytes in the order given.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        }
        // Read back texel for pixel: the copy passes sample exactly at texel centres.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colorTexture, 0);
    }
    if (depth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        // Depth must have as many samples as the colour: a framebuffer whose attachments differ in
        // that is incomplete.
        if (samples > 1) {
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Render target " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete (status " +
                   std::to_string(status) + ")");
    }
}

// A colour target of the given size without depth, made (afresh) when it has none or is of
// another size; answers whether it was.
bool EnsureTarget(Target& t, int w, int h, bool gles) {
    // The answer matters because a new texture's content is undefined: after true, DrawOverlay
    // forgets what it had painted and ApplyMotionBlur starts its buffer from the current frame.
    if (t.fbo && t.width == w && t.height == h) return false;
    MakeTarget(t, w, h, 0, false, gles);
    return true;
}

// Copies the whole of one target over the whole of another, scaling when their sizes differ. From
// a multisampled source this is also the resolve, for which GL wants both sizes equal. A blit is
// cut by the scissor rectangle, so the scissor test has to be off, and both framebuffer bindings
// are changed on return.
void Blit(const Target& from, const Target& to, GLbitfield mask = GL_COLOR_BUFFER_BIT, GLenum filter = GL_NEAREST) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.fbo);
    glBlitFramebuffer(0, 0, from.width, from.height, 0, 0, to.width, to.height, mask, filter);
}

}  // namespace

// The GL objects and the state of the frame being built. In the plainest case the picture stays in
// `scene` from start to end. With multisampling, Resolve carries it to `compose`; a blur leaves it
// in `compose` or, for a smaller view, in the buffer `ahead` points to; and a smaller view ends in
// `full`.
struct GLDevice::Impl {
    Settings settings;
    std::string header;
    std::array<SurfaceProgram, kVariantCount> surface{};
    GLuint skyProgram = 0, blitProgram = 0, overlayProgram = 0, overlaySolidProgram = 0, layerProgram = 0;
    bool auxFailed = false;
    GLint skyViewProj = -1, skyZenith = -1, skyHorizon = -1, skyGround = -1, skyExponent = -1, skySunDir = -1, skySunColor = -1,
          skySunGlow = -1, skyHorizonFog = -1, skyMode = -1, skyViewDirection = -1;
    GLuint domeVao = 0, domeVbo = 0, domeIbo = 0, sunVao = 0, sunVbo = 0;
    GLsizei domeIndexCount = 0;
    GLint overlayScreen = -1, overlayMode = -1, overlaySolidScreen = -1, layerScreen = -1;

    // Meshes and textures are found by the id their owner object reports; accumulation buffers by
    // the effectId given to ApplyMotionBlur, so each effect has a history of its own.
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    std::unordered_map<std::uint64_t, Target> accumulations;
    GLuint emptyVao = 0;
    // One buffer shared by the instance data of a frame's draws. ReserveInstances hands out the
    // space after instanceOffset, and BeginFrame starts again from the front.
    GLuint instanceBuffer = 0;
    std::size_t instanceCapacity = 0, instanceOffset = 0;
    GLuint overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    // The interface, kept from frame to frame (premultiplied colour over a transparent
    // background) and drawn again only where it changes; the rectangles it is laid over with.
    Target layer;
    OverlayLayer overlay;
    GLuint coverVao = 0, coverVbo = 0;
    std::vector<float> coverVertices;

    Target scene;    // drawn into; multisampled when asked for
    Target compose;  // the resolved picture; without multisampling, the blurred one (no depth)
    Target quarter;
    // With the view drawn below the output's size: the finished picture at full size, which
    // the interface is drawn over.
    Target full;
    // Bound for the enlargement in Output, where its linear filter takes the place of the nearest
    // filter set on the target's texture.
    GLuint linearSampler = 0;
    float viewScale = 1.0f;
    bool scaled = false;     // this frame's view is drawn smaller than the output
    bool upscaled = false;   // and has already been enlarged into `full`
    // With composeAhead: the target that holds the picture so far. The compose target, or,
    // with a smaller view, the blur's own buffer, which is enlarged straight from there.
    Target* ahead = nullptr;
    int outWidth = 0, outHeight = 0;
    bool multisampled = false;
    bool composeInUse = false;  // without multisampling: this frame's picture went to the compose target
    bool sceneDirty = false;    // the scene target has pictures the compose target lacks
    bool composeAhead = false;  // the compose target is newer than the scene target
    int width = 0, height = 0;  // the view's targets (the output's size times the view scale)
    // Goes up by one in each BeginView. The first view gets 1 while new programs hold 0, so a
    // program's first draw sends the view's uniforms.
    std::uint64_t viewSerial = 0;
    std::uint64_t frameNumber = 0;
    std::vector<GLsizei> runCounts;  // the current draw's runs of indices
    std::vector<const void*> runOffsets;
    ViewSetup view;
    int glErrorsReported = 0;
    // A software rasteriser starts on a batch of draws only when it is handed over, and the
    // game's thread then waits for it at the first pass that reads the picture. Handing the
    // view over in parts lets the rasteriser's threads fill the first draws (the nearest,
    // which cover most of the screen) while the rest are still being set up.
    bool software = false;
    int drawsSinceFlush = 0;
    bool haveFrame = false;
    // Without a present step nothing holds the game back while the driver still works on its
    // frames, and a software rasteriser queues them without end (its memory grows with every
    // frame). The last frame's fence keeps one frame in flight, as a swap chain does.
    GLsync frameInFlight = nullptr;

    // Waits until the frame before this one is done, then puts a fence behind the current one for
    // the next call to wait on. EndFrame calls it when there is no present callback.
    void PaceFrame() {
        if (frameInFlight) {
            // Five seconds at most: a stuck driver must not hang the game.
            for (int tries = 0; tries < 50; ++tries) {
                // One try lasts up to 100,000,000 nanoseconds, a tenth of a second, so 50 tries
                // make the five seconds. A timeout goes round again; a failed wait leaves the
                // loop, as the ones after it would fail too.
                const GLenum r = glClientWaitSync(frameInFlight, GL_SYNC_FLUSH_COMMANDS_BIT, 100'000'000);
                if (r == GL_ALREADY_SIGNALED || r == GL_CONDITION_SATISFIED || r == GL_WAIT_FAILED) break;
            }
            glDeleteSync(frameInFlight);
        }
        frameInFlight = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        // Sends the frame and its fence off now, so the driver can work on them while the game
        // prepares the next frame.
        glFlush();
    }

    // The view's picture as a texture that can be sampled: the resolved one with multisampling,
    // otherwise the scene itself until a blur takes over. After the blur of a smaller view the
    // picture is in `ahead` instead, which is why Output and BeginView look there first.
    Target& Compose() { return multisampled || composeInUse ? compose : scene; }

    // Where the interface goes and the frame ends: the view's picture, or its enlargement.
    Target& Output() {
        if (!scaled) return Compose();
        // Enlarging happens once a frame at most: a second time would wipe out the interface
        // already drawn over `full`.
        if (!upscaled) {
            if (!composeAhead) Resolve();
            Target& from = composeAhead && ahead ? *ahead : Compose();
            glBindFramebuffer(GL_FRAMEBUFFER, full.fbo);
            glViewport(0, 0, outWidth, outHeight);
            // A bound sampler overrides the texture's own nearest filter. It is taken off again
            // right after the copy, or later textures on unit 0 would be drawn with its filter and
            // clamping instead of their own.
            glBindSampler(0, linearSampler);
            Copy(from.colorTexture, 1.0f, false);
            glBindSampler(0, 0);
            upscaled = true;
        }
        return full;
    }

    // Finds the program for a sum of VariantBits, building it the first time it is asked for.
    // Answers nullptr for a variant that failed to build, and Draw then leaves the item out.
    SurfaceProgram* Surface(unsigned variant) {
        SurfaceProgram& p = surface[variant];
        if (p.id || p.failed) return p.failed ? nullptr : &p;
        std::string defines;
        if (variant & kLit) defines += "#define LIT\n";
        if (variant & kTextured) defines += "#define TEXTURED\n";
        if (variant & kCutout) defines += "#define CUTOUT\n";
        if (variant & kLightmap) defines += "#define LIGHTMAP\n";
        if (variant & kAdditive) defines += "#define ADDITIVE\n";
        if (variant & kLamps) defines += "#define LAMPS\n";
        std::string log;
        // The defines follow the header because GLSL wants the #version line before anything else.
        p.id = Link(header + defines, glsl::kSurfaceVertex, glsl::kSurfaceFragment, log);
        if (!p.id) {
            p.failed = true;
            Log::Error("Surface shader variant " + std::to_string(variant) + " failed: " + log);
            return nullptr;
        }
        auto u = [&](const char* n) { return glGetUniformLocation(p.id, n); };
        p.viewProj = u("u_viewProj");
        p.textureST = u("u_textureST");
        p.textureFade = u("u_textureFade");
        p.color = u("u_color");
        p.vertexColors = u("u_vertexColors");
        p.emission = u("u_emission");
        p.alphaCutoff = u("u_alphaCutoff");
        p.specular = u("u_specular");
        p.cameraPosition = u("u_cameraPosition");
        p.sunDirection = u("u_sunDirection");
        p.sunColor = u("u_sunColor");
        p.ambientSky = u("u_ambientSky");
        p.ambientEquator = u("u_ambientEquator");
        p.ambientGround = u("u_ambientGround");
        p.lampCount = u("u_lampCount");
        p.spotCount = u("u_spotCount");
        p.lampPositionRange = u("u_lampPositionRange");
        p.lampColor = u("u_lampColor");
        p.lampDirectionCos = u("u_lampDirectionCos");
        p.lampCosInner = u("u_lampCosInner");
        p.fog = u("u_fog");
        p.fogColor = u("u_fogColor");
        // A sampler uniform keeps its texture unit as long as the program lives, so it is set just
        // once. Draw must bind the material's texture to unit 0 and the lightmap to unit 1 to
        // match. Building a program leaves it in use, so callers select their own afterwards.
        glUseProgram(p.id);
        glUniform1i(u("u_texture"), 0);
        glUniform1i(u("u_lightmap"), 1);
        return &p;
    }

    // Builds the sky, copy and interface programs together when one of them is first needed. If
    // one fails they all count as missing, and auxFailed stops further attempts: DrawSky,
    // ApplyMotionBlur and DrawOverlay then return without drawing, and BeginFrame keeps the view
    // at full size.
    bool Aux() {
        if (skyProgram && blitProgram && overlayProgram && overlaySolidProgram && layerProgram) return true;
        if (auxFailed) return false;
        std::string log;
        skyProgram = Link(header, glsl::kSkyVertex, glsl::kSkyFragment, log);
        blitProgram = Link(header, glsl::kCopyVertex, glsl::kBlitFragment, log);
        overlayProgram = Link(header, glsl::kOverlayVertex, glsl::kOverlayFragment, log);
        overlaySolidProgram = Link(header, glsl::kOverlayVertex, glsl::kOverlaySolidFragment, log);
        layerProgram = Link(header, glsl::kLayerVertex, glsl::kBlitFragment, log);
        if (!skyProgram || !blitProgram || !overlayProgram || !overlaySolidProgram || !layerProgram) {
            auxFailed = true;
            Log::Error("Sky, copy or interface shader failed: " + log);
            return false;
        }
        skyViewProj = glGetUniformLocation(skyProgram, "u_viewProj");
        skyZenith = glGetUniformLocation(skyProgram, "u_zenith");
        skyHorizon = glGetUniformLocation(skyProgram, "u_horizon");
        skyGround = glGetUniformLocation(skyProgram, "u_ground");
        skyExponent = glGetUniformLocation(skyProgram, "u_exponent");
        skySunDir = glGetUniformLocation(skyProgram, "u_sunDirection");
        skySunColor = glGetUniformLocation(skyProgram, "u_sunColor");
        skySunGlow = glGetUniformLocation(skyProgram, "u_sunGlow");
        skyHorizonFog = glGetUniformLocation(skyProgram, "u_horizonFog");
        skyMode = glGetUniformLocation(skyProgram, "u_mode");
        skyViewDirection = glGetUniformLocation(skyProgram, "u_viewDirection");
        BuildDome();
        // glUniform1i writes to the program in use, so each program is selected before its sampler
        // is set; asking for a location needs no such step.
        glUseProgram(blitProgram);
        glUniform1i(glGetUniformLocation(blitProgram, "u_source"), 0);
        overlayScreen = glGetUniformLocation(overlayProgram, "u_screen");
        overlayMode = glGetUniformLocation(overlayProgram, "u_mode");
        overlaySolidScreen = glGetUniformLocation(overlaySolidProgram, "u_screen");
        glUseProgram(overlayProgram);
        glUniform1i(glGetUniformLocation(overlayProgram, "u_texture"), 0);
        layerScreen = glGetUniformLocation(layerProgram, "u_screen");
        glUseProgram(layerProgram);
        glUniform1i(glGetUniformLocation(layerProgram, "u_source"), 0);
        return true;
    }

    // Answers the GL texture for `t`, uploading it when it is new or its version has moved on;
    // null stands for the white pixel. An upload binds the texture on whichever unit is active, so
    // callers choose the unit first. Filter and wrap are read during an upload only, so a change
    // to them shows after the texture's next Apply.
    GLuint TextureId(const Texture* t) {
        if (!t) t = Texture::White().get();
        GpuTexture& g = textures[t->id()];
        if (g.id && g.version == t->version()) return g.id;
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        // The rows are packed without gaps, while GL by default expects each to start at a
        // multiple of 4 bytes: an R8 picture 5 pixels wide would be read as if its rows were 8
        // bytes long.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const bool r8 = t->format() == Texture::Format::R8;
        glTexImage2D(GL_TEXTURE_2D, 0, r8 ? GL_R8 : GL_RGBA8, t->width(), t->height(), 0, r8 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                     t->pixels().data());
        const bool mips = t->filter == Texture::Filter::Trilinear || t->filter == Texture::Filter::Bilinear;
        if (mips) glGenerateMipmap(GL_TEXTURE_2D);
        // Mipmaps serve minifying only, so magnifying has just nearest or linear. Where no mipmaps
        // were made the minifying filter must not ask for them, or the texture would be
        // incomplete; Nearest and Linear therefore use the same value for both.
        const GLint mag = t->filter == Texture::Filter::Nearest ? GL_NEAREST : GL_LINEAR;
        const GLint min = t->filter == Texture::Filter::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                          : t->filter == Texture::Filter::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                                                   : mag;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        const GLint wrap = t->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        g.version = t->version();
        g.width = t->width();
        g.height = t->height();
        return g.id;
    }

    // Answers a mesh's GL buffers, filled again when its version has changed. The separate arrays
    // are woven into one vertex buffer. The pointer leads into an unordered_map, whose entries
    // stay in place while others are added, so it holds until FreeReleased erases the mesh.
    GpuMesh* MeshBuffers(const Mesh& m) {
        GpuMesh& g = meshes[m.id()];
        if (g.vao && g.version == m.version()) return &g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        const std::size_t n = m.positions.size();
        std::vector<glm::vec3> computed;
        const std::vector<glm::vec3>* normals = &m.normals;
        // Normals are taken from the mesh only when there is exactly one for each position;
        // otherwise the whole set is computed.
        if (m.normals.size() != n) {
            computed = m.ComputeNormals();
            normals = &computed;
        }
        // Positions decide how many vertices there are. Where another array is shorter, white
        // stands in for the colour, (0, 0) for uv, and the vertex's uv for its uv2.
        std::vector<Vertex> data(n);
        for (std::size_t i = 0; i < n; ++i) {
            Vertex& v = data[i];
            std::memcpy(v.position, &m.positions[i], sizeof v.position);
            std::memcpy(v.normal, &(*normals)[i], sizeof v.normal);
            const glm::u8vec4 c = i < m.colors.size() ? m.colors[i] : glm::u8vec4(255);
            std::memcpy(v.color, &c, sizeof v.color);
            const glm::vec2 uv = i < m.uv.size() ? m.uv[i] : glm::vec2(0.0f);
            const glm::vec2 uv2 = i < m.uv2.size() ? m.uv2[i] : uv;
            std::memcpy(v.uv, &uv, sizeof v.uv);
            std::memcpy(v.uv2, &uv2, sizeof v.uv2);
        }
        // Indices that name missing vertices would read outside the buffer: leave them out.
        std::vector<std::uint32_t> idx;
        idx.reserve(m.indices.size());
        // Goes by whole triangles: of 7 indices the last is left out. Draw rounds its index total
        // down in the same way, so the ranges it draws stay inside this buffer.
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            if (m.indices[i] < n && m.indices[i + 1] < n && m.indices[i + 2] < n) {
                idx.insert(idx.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
            } else {
                idx.insert(idx.end(), {0u, 0u, 0u});  // keeps later ranges where they were
            }
        }
        if (n == 0) idx.assign(idx.size(), 0u);
        // The element buffer binding and the attribute pointers are recorded in the bound vertex
        // array, so it has to be bound first. Draw then gets them back by binding the vertex array
        // alone.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(Vertex)), data.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        // GL_TRUE turns the colour bytes 0..255 into 0..1 for the shader.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv2)));
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Locations 5 to 9 move on once per instance instead of once per vertex. Their pointers
        // are not set here, because each draw's instance data lies at another offset; Draw sets
        // them before it draws.
        for (GLuint loc = 5; loc <= 9; ++loc) {
            glEnableVertexAttribArray(loc);
            glVertexAttribDivisor(loc, 1);
        }
        glBindVertexArray(0);
        g.version = m.version();
        return &g;
    }

    // Deletes the GL copies of meshes and textures released since the last call. Owners only
    // report their id, so the GL calls happen here, where the context is current. An id does not
    // say what it belonged to, so both maps are searched; one that was never drawn is in neither.
    void FreeReleased() {
        for (std::uint64_t id : GpuResources::TakeReleased()) {
            if (auto it = meshes.find(id); it != meshes.end()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                meshes.erase(it);
            }
            if (auto it = textures.find(id); it != textures.end()) {
                glDeleteTextures(1, &it->second.id);
                textures.erase(it);
            }
        }
    }

    // Room for `bytes` more instance data; answers the offset to write at.
    std::size_t ReserveInstances(std::size_t bytes) {
        // Stays bound on return: Draw's glBufferSubData and its instance attribute pointers rely
        // on it.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        if (instanceOffset + bytes > instanceCapacity) {
            // Too little room left: the buffer gets new storage under the same name and writing
            // starts at 0, while draws already issued keep the old storage. The size is at least 1
            // MiB and twice the request, and does not shrink.
            instanceCapacity = std::max<std::size_t>({instanceCapacity, bytes * 2, std::size_t{1} << 20});
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
            instanceOffset = 0;
        }
        const std::size_t at = instanceOffset;
        // Rounds up to whole blocks of 256 bytes: a request of 300 moves the offset by (300 + 255)
        // & ~255 = 512. This may carry the offset past the capacity, which the test above catches
        // on the next call.
        instanceOffset += (bytes + 255) & ~std::size_t{255};
        return at;
    }

    // A unit sphere whose rings crowd round the horizon, and a quad for the sun.
    void BuildDome() {
        static constexpr float kElevations[] = {-90, -40, -15, -6, -2.5f, -1, 0, 1, 2.5f, 5, 9, 15, 24, 36, 52, 70, 90};
        constexpr int kSegments = 32;
        std::vector<Vertex> v;
        std::vector<std::uint32_t> idx;
        const int rings = static_cast<int>(std::size(kElevations));
        for (int r = 0; r < rings; ++r) {
            const float e = glm::radians(kElevations[r]);
            // The seam's last column repeats the first exactly and the poles are single
            // points: the dome has no crack, so nothing behind it can show through.
            const bool pole = std::abs(kElevations[r]) == 90.0f;
            const float ring = pole ? 0.0f : std::cos(e);
            // Runs up to and including kSegments, so each of the 17 rings has 33 points, the last
            // one at the place of the first.
            for (int k = 0; k <= kSegments; ++k) {
                const float a = static_cast<float>(k % kSegments) / kSegments * glm::two_pi<float>();
                Vertex x{};
                x.position[0] = ring * std::cos(a);
                x.position[1] = pole ? std::copysign(1.0f, kElevations[r]) : std::sin(e);
                x.position[2] = ring * std::sin(a);
                v.push_back(x);
            }
        }
        for (int r = 0; r + 1 < rings; ++r) {
            for (int k = 0; k < kSegments; ++k) {
                // Point k of ring r has the number r * 33 + k: for r = 1 and k = 0, `a` is 33 and
                // `b`, one ring higher, is 66. The 16 bands of 32 quads with 6 indices each make
                // 3072. At a pole one triangle of each quad shrinks to nothing.
                const auto a = static_cast<std::uint32_t>(r * (kSegments + 1) + k), b = a + kSegments + 1;
                idx.insert(idx.end(), {a, b, b + 1, a, b + 1, a + 1});
            }
        }
        domeIndexCount = static_cast<GLsizei>(idx.size());
        glGenVertexArrays(1, &domeVao);
        glGenBuffers(1, &domeVbo);
        glGenBuffers(1, &domeIbo);
        glBindVertexArray(domeVao);
        glBindBuffer(GL_ARRAY_BUFFER, domeVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, domeIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, position)));
        glGenVertexArrays(1, &sunVao);
        glGenBuffers(1, &sunVbo);
        glBindVertexArray(sunVao);
        glBindBuffer(GL_ARRAY_BUFFER, sunVbo);
        // Room for the four corners of the sun's quad, with no data yet: DrawSky writes them each
        // time it draws the disc, as they follow the sun.
        glBufferData(GL_ARRAY_BUFFER, 4 * sizeof(Vertex), nullptr, GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, uv)));
        glBindVertexArray(0);
    }

    // The vertex array has no attributes, so the vertex shader has to make the corners from the
    // vertex number alone. One is bound all the same, because a core profile does not draw without
    // it.
    void FullscreenTriangle() {
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    // Draws a target's picture over the whole of the bound target; blended, `alpha` of it over
    // what is there. The shader only reads, and the share comes from the blend colour, which keeps
    // the pass on the quick path.
    void Copy(GLuint texture, float alpha, bool blend) {
        // The caller binds the target and sets its viewport beforehand. Depth, culling and
        // scissoring are switched off so that the whole viewport is covered. Depth writes are
        // still off on return, so a step that needs them must turn them on itself.
        glUseProgram(blitProgram);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        if (blend) {
            glEnable(GL_BLEND);
            glBlendColor(0.0f, 0.0f, 0.0f, alpha);
            // With alpha 0.4 the result is 0.4 of the new picture plus 0.6 of what was there, in
            // the alpha channel too.
            glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glDisable(GL_BLEND);
    }

    // Clears the given parts of the interface's layer and draws the list again there (each
    // command only where it meets a part): the layer then holds the whole list.
    void PaintLayer(const DrawList2D& list, const std::vector<OverlayLayer::Box>& parts) {
        // overlay.Update must have seen this very list before: commandBox is asked for a command's
        // box by its index.
        glBindFramebuffer(GL_FRAMEBUFFER, layer.fbo);
        glViewport(0, 0, outWidth, outHeight);
        glUseProgram(overlaySolidProgram);
        glUniform2f(overlaySolidScreen, static_cast<float>(outWidth), static_cast<float>(outHeight));
        glUseProgram(overlayProgram);
        glUniform2f(overlayScreen, static_cast<float>(outWidth), static_cast<float>(outHeight));
        glBindVertexArray(overlayVao);
        // All vertices and indices go up even when one small part is painted, since the commands
        // point into the shared arrays. The index upload lands in overlayIbo because the vertex
        // array bound above remembers that buffer.
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(DrawList2D::Vertex)),
                     list.vertices().data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * sizeof(std::uint32_t)),
                     list.indices().data(), GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_SCISSOR_TEST);
        for (const OverlayLayer::Box& part : parts) {
            // The scissor limits glClear as well, so the layer keeps its earlier picture outside
            // this part.
            glScissor(part.x0, part.y0, part.x1 - part.x0, part.y1 - part.y0);
            glDisable(GL_BLEND);
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            // Colour as the shapes' own alpha says, and the layer's alpha as the share of the
            // picture they cover: premultiplied colour, ready to be laid over.
            glEnable(GL_BLEND);
            // The alpha channel needs factors of its own. Half-transparent white on the empty
            // layer gives colour 1 * 0.5 = 0.5 and alpha 0.5 * 1 = 0.5; with GL_SRC_ALPHA for
            // both, alpha would be 0.25 and too much of the picture would show through.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            const auto& commands = list.commands();
            // The commands are gone through in list order for each part, so later shapes cover
            // earlier ones just as they would in a full repaint.
            for (std::size_t i = 0; i < commands.size(); ++i) {
                const DrawList2D::Command& c = commands[i];
                const OverlayLayer::Box& at = overlay.commandBox(i);
                const int x0 = std::max(part.x0, at.x0), y0 = std::max(part.y0, at.y0);
                const int x1 = std::min(part.x1, at.x1), y1 = std::min(part.y1, at.y1);
                if (c.indexCount == 0 || x1 <= x0 || y1 <= y0) continue;
                // The command's box is already cut to its clip rectangle.
                glScissor(x0, y0, x1 - x0, y1 - y0);
                // An image without a texture goes to the solid program and needs no texture bound.
                // Anything else uses the textured one, where TextureId puts the white pixel in
                // place of a missing texture.
                if (!c.texture && c.mode == DrawList2D::Mode::Image) {
                    glUseProgram(overlaySolidProgram);
                } else {
                    glUseProgram(overlayProgram);
                    glBindTexture(GL_TEXTURE_2D, TextureId(c.texture));
                    glUniform1i(overlayMode, c.mode == DrawList2D::Mode::Text ? 1 : 0);
                }
                // firstIndex counts indices, but GL wants an offset in bytes: index 6 starts at
                // byte 24.
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                               reinterpret_cast<const void*>(static_cast<std::size_t>(c.firstIndex) * sizeof(std::uint32_t)));
            }
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }

    // The compose target holds the picture so far.
    void Resolve() {
        // Without multisampling there is nothing to move, as Compose answers the scene target
        // itself. Callers that may come after a blur or an overlay test composeAhead first, so
        // that the scene does not replace the newer picture.
        if (multisampled && sceneDirty) Blit(scene, compose);
        sceneDirty = false;
    }
};

// Makes the objects that do not depend on a size. The targets wait for BeginFrame, which knows the
// size, and the shaders for their first use. The instance buffer has to exist before the first
// MeshBuffers call, which binds it.
GLDevice::GLDevice(Settings settings) : impl_(std::make_unique<Impl>()) {
    impl_->settings = std::move(settings);
    impl_->header = glsl::VersionLine(impl_->settings.gles);
    glGenVertexArrays(1, &impl_->emptyVao);
    glGenBuffers(1, &impl_->instanceBuffer);
    // Enlarging a smaller view to the output: filtered, so it reads as a softer picture rather
    // than a blocky one.
    glGenSamplers(1, &impl_->linearSampler);
    glSamplerParameteri(impl_->linearSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(impl_->linearSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(impl_->linearSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(impl_->linearSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenVertexArrays(1, &impl_->overlayVao);
    glGenBuffers(1, &impl_->overlayVbo);
    glGenBuffers(1, &impl_->overlayIbo);
    glBindVertexArray(impl_->overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, impl_->overlayVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, impl_->overlayIbo);
    const auto stride = static_cast<GLsizei>(sizeof(DrawList2D::Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DrawList2D::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DrawList2D::Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(DrawList2D::Vertex, color)));
    glGenVertexArrays(1, &impl_->coverVao);
    glGenBuffers(1, &impl_->coverVbo);
    glBindVertexArray(impl_->coverVao);
    glBindBuffer(GL_ARRAY_BUFFER, impl_->coverVbo);
    glEnableVertexAttribArray(0);
    // The cover's vertices are bare x, y pairs in output pixels, which DrawOverlay fills in from
    // the boxes the layer covers.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    {
        const GLubyte* r = glGetString(GL_RENDERER);
        const std::string renderer = r ? reinterpret_cast<const char*>(r) : "";
        // These names mark renderers that draw on the processor. A match makes Draw flush in
        // batches and changes the default number of samples below.
        impl_->software = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
                          renderer.find("SwiftShader") != std::string::npos || renderer.find("swrast") != std::string::npos;
    }
    // A negative setting leaves the choice to the device: none for a software renderer, otherwise
    // 4. The result is then held to the driver's limit, so 8 asked for where 4 is the most gives
    // 4. Since multisampled needs more than 1, a setting of 1 counts as none.
    if (impl_->settings.samples < 0) impl_->settings.samples = impl_->software ? 0 : 4;
    impl_->settings.samples = std::clamp(impl_->settings.samples, 0, std::max(maxSamples, 0));
    impl_->multisampled = impl_->settings.samples > 1;
}

// Deletes the GL objects at once, without waiting for their owners to be released. Meshes and
// textures may outlive the device: their points and pixels belong to them, and only the GL copies
// go.
GLDevice::~GLDevice() {
    Impl& d = *impl_;
    if (d.frameInFlight) glDeleteSync(d.frameInFlight);
    for (auto& [id, m] : d.meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : d.textures) glDeleteTextures(1, &t.id);
    for (auto& [id, t] : d.accumulations) t.Release();
    d.scene.Release();
    d.compose.Release();
    d.quarter.Release();
    d.full.Release();
    d.layer.Release();
    if (d.linearSampler) glDeleteSamplers(1, &d.linearSampler);
    for (auto& p : d.surface) {
        if (p.id) glDeleteProgram(p.id);
    }
    if (d.skyProgram) glDeleteProgram(d.skyProgram);
    if (d.domeVao) glDeleteVertexArrays(1, &d.domeVao);
    if (d.sunVao) glDeleteVertexArrays(1, &d.sunVao);
    if (d.domeVbo) glDeleteBuffers(1, &d.domeVbo);
    if (d.domeIbo) glDeleteBuffers(1, &d.domeIbo);
    if (d.sunVbo) glDeleteBuffers(1, &d.sunVbo);
    if (d.blitProgram) glDeleteProgram(d.blitProgram);
    if (d.overlayProgram) glDeleteProgram(d.overlayProgram);
    if (d.overlaySolidProgram) glDeleteProgram(d.overlaySolidProgram);
    if (d.layerProgram) glDeleteProgram(d.layerProgram);
    glDeleteVertexArrays(1, &d.coverVao);
    glDeleteBuffers(1, &d.coverVbo);
    glDeleteVertexArrays(1, &d.emptyVao);
    glDeleteVertexArrays(1, &d.overlayVao);
    glDeleteBuffers(1, &d.instanceBuffer);
    glDeleteBuffers(1, &d.overlayVbo);
    glDeleteBuffers(1, &d.overlayIbo);
}

// Answers 0 when the setting is 1, as that draws without multisampling.
int GLDevice::samples() const { return impl_->multisampled ? impl_->settings.samples : 0; }

// Builds the programs ahead of their first use, so that errors show up early. Surface stands
// before `&& ok` in the loop, so the remaining variants are still compiled and logged after one
// has failed.
bool GLDevice::CompileAllShaders(std::string* error) {
    bool ok = impl_->Aux();
    for (unsigned v = 0; v < kVariantCount; ++v) ok = impl_->Surface(v) != nullptr && ok;
    if (!ok && error) *error = "a shader failed to compile; see the log";
    return ok;
}

std::string GLDevice::description() const {
    // glGetString answers null on an error, and a question mark is shown in its place.
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + " on " + str(GL_RENDERER) + (impl_->multisampled ? ", " + std::to_string(impl_->settings.samples) + "x multisampling" : "");
}

// Takes effect at the next BeginFrame, which sizes the targets by it; the frame in progress keeps
// its size. A value of 0.1 becomes 0.25, and 2 becomes 1.
void GLDevice::SetViewScale(float scale) { impl_->viewScale = std::clamp(scale, 0.25f, 1.0f); }

float GLDevice::viewScale() const { return impl_->viewScale; }

// Sizes the targets for this output and view scale, clears the marks that say where the picture
// is, and leaves the scene target bound. BeginView does the clearing of pixels, so a frame needs
// at least one view that clears to start from a clean picture.
void GLDevice::BeginFrame(int outWidth, int outHeight) {
    Impl& d = *impl_;
    d.FreeReleased();
    // A size of 0 becomes 1, since a framebuffer with an empty attachment is incomplete.
    d.outWidth = std::max(outWidth, 1);
    d.outHeight = std::max(outHeight, 1);
    // Enlarging needs the copy shader; without it the view is drawn at full size.
    const float scale = d.viewScale < 1.0f && d.Aux() ? d.viewScale : 1.0f;
    // At scale 0.7 an output of 1281 x 720 gives a view of 897 x 504, the width rounded from
    // 896.7. `scaled` compares the rounded sizes, so a scale that rounds back to the output's size
    // takes the plain path without enlargement.
    const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(d.outWidth) * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(d.outHeight) * scale)));
    d.scaled = width != d.outWidth || height != d.outHeight;
    d.upscaled = false;
    if (d.scaled) {
        EnsureTarget(d.full, d.outWidth, d.outHeight, d.settings.gles);
    } else if (d.full.fbo) {
        d.full.Release();
    }
    // Remade only when the view's size changes. Without multisampling the compose target is not
    // made here: ApplyMotionBlur makes it when a blur first asks for it.
    if (d.width != width || d.height != height || !d.scene.fbo) {
        d.width = width;
        d.height = height;
        const bool gles = d.settings.gles;
        MakeTarget(d.scene, width, height, d.multisampled ? d.settings.samples : 0, true, gles);
        if (d.multisampled) MakeTarget(d.compose, width, height, 0, false, gles);
        MakeTarget(d.quarter, std::max(width / 4, 1), std::max(height / 4, 1), 0, false, gles);
    }
    // A new frame's instance data goes into fresh storage, so the last frame's draws never wait.
    if (d.instanceCapacity) {
        glBindBuffer(GL_ARRAY_BUFFER, d.instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.instanceCapacity), nullptr, GL_STREAM_DRAW);
        d.instanceOffset = 0;
    }
    // The marks of the last frame must not last into this one: `ahead`, for one, would lead to the
    // last frame's blurred picture.
    d.sceneDirty = false;
    d.composeAhead = false;
    d.composeInUse = false;
    d.ahead = nullptr;
    // ApplyMotionBlur compares this number with a buffer's lastFrame to tell whether the blur ran
    // in the frame before.
    ++d.frameNumber;
    d.drawsSinceFlush = 0;
    // Front faces are wound clockwise, the reverse of GL's default. Draw culls the back ones
    // unless the material is double-sided.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glBindFramebuffer(GL_FRAMEBUFFER, d.scene.fbo);
    glViewport(0, 0, width, height);
}

// Points drawing at the camera's rectangle of the scene target and clears it as the camera asks.
// The view set here serves the Draw calls up to the next BeginView, while DrawSky is handed its
// view directly.
void GLDevice::BeginView(const ViewSetup& v) {
    Impl& d = *impl_;
    glBindFramebuffer(GL_FRAMEBUFFER, d.scene.fbo);
    if (d.composeAhead) {
        // An image effect finished the picture so far in the compose target: carry it on.
        glViewport(0, 0, d.width, d.height);
        if (d.Aux()) d.Copy(d.ahead ? d.ahead->colorTexture : d.compose.colorTexture, 1.0f, false);
        // The scene now holds the newest picture again, so Compose and Resolve must go back to
        // reading it instead of the blurred copy.
        d.composeAhead = false;
        d.composeInUse = false;
    }
    d.view = v;
    // Makes each surface program send the view's uniforms again at its next draw.
    ++d.viewSerial;
    // The camera's rectangle is in the output's pixels; the view may be drawn smaller.
    glm::ivec4 r = v.viewport;
    if (d.width != d.outWidth || d.height != d.outHeight) {
        // Both edges are scaled and rounded, and the size is their difference, so views side by
        // side still meet. With 1281 pixels drawn as 897 and a split at 640, the edge falls on 448
        // for both: the left view is 448 wide and the right one 897 - 448 = 449.
        const auto sx = [&d](int x) { return static_cast<int>(std::lround(static_cast<double>(x) * d.width / d.outWidth)); };
        const auto sy = [&d](int y) { return static_cast<int>(std::lround(static_cast<double>(y) * d.height / d.outHeight)); };
        r = glm::ivec4(sx(v.viewport.x), sy(v.viewport.y), sx(v.viewport.x + v.viewport.z) - sx(v.viewport.x),
                       sy(v.viewport.y + v.viewport.w) - sy(v.viewport.y));
    }
    glViewport(r.x, r.y, r.z, r.w);
    // glClear pays no heed to the viewport but obeys the scissor, which keeps the clear inside
    // this view's rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.z, r.w);
    // glClear also obeys the write masks, and Copy leaves depth writes off; without this line the
    // depth buffer would keep its old values after a blur or an enlargement.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLbitfield mask = 0;
    // A skybox view is cleared to a colour too, so there is a defined background even when the sky
    // cannot be drawn. Depth alone keeps the picture so far and lets this view draw over it.
    switch (v.clear) {
        case Camera::ClearFlags::Skybox:
        case Camera::ClearFlags::SolidColor:
            glClearColor(v.clearColor.r, v.clearColor.g, v.clearColor.b, 1.0f);
            mask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
            break;
        case Camera::ClearFlags::Depth:
            mask = GL_DEPTH_BUFFER_BIT;
            break;
        case Camera::ClearFlags::Nothing:
            break;
    }
    if (d.settings.gles) {
        glClearDepthf(1.0f);
    } else {
        glClearDepth(1.0);
    }
    if (mask) glClear(mask);
    glDisable(GL_SCISSOR_TEST);
    d.sceneDirty = true;
}

// Draws one mesh with one material for a number of instances. It picks the shader variant, brings
// the GL copies up to date, sends the uniforms that changed, sets the blend and depth state, and
// writes the instances to the shared buffer. An item whose variant failed to build is left out
// without a further message.
void GLDevice::Draw(const DrawItem& item) {
    Impl& d = *impl_;
    // An indexCount of 0 ends the draw even when the item has ranges, so an item with ranges needs
    // another value there.
    if (!item.mesh || !item.material || item.instanceCount <= 0 || item.indexCount == 0) return;
    const Material& mat = *item.material;
    // The variant follows from the material and the item. Lightmaps and lamps count for lit
    // materials alone, so an unlit item with either of them shares the plain unlit program.
    unsigned variant = 0;
    if (mat.shader == Material::Shader::Lit) variant |= kLit;
    if (mat.mainTexture) variant |= kTextured;
    if (mat.blend == Material::Blend::Cutout) variant |= kCutout;
    if (item.lightmap && (variant & kLit)) variant |= kLightmap;
    if (mat.blend == Material::Blend::Additive) variant |= kAdditive;
    // At most eight lamps are used, as many as the arrays below hold. With 3 lamps in the view the
    // mask is cut by (1 << 3) - 1 = 7, which drops bits for lamps that do not exist.
    const std::size_t lampsInView = std::min<std::size_t>(d.view.lamps.size(), 8);
    const std::uint32_t lampMask = item.lampMask & ((1u << lampsInView) - 1u);
    if ((variant & kLit) && lampMask) variant |= kLamps;
    SurfaceProgram* p = d.Surface(variant);
    if (!p) return;
    GpuMesh* gm = d.MeshBuffers(*item.mesh);
    const std::size_t indexTotal = item.mesh->indices.size() - item.mesh->indices.size() % 3;
    // The runs to draw, each cut to the mesh's whole triangles.
    d.runCounts.clear();
    d.runOffsets.clear();
    // Trims a run to the index buffer: of 30 indices, a run of 12 from 24 becomes 6, and one from
    // 30 on is dropped. The start is tested first, so the subtraction cannot wrap below zero.
    auto addRun = [&](std::uint32_t first, std::uint32_t count) {
        if (first >= indexTotal) return;
        count = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(indexTotal - first));
        if (count == 0) return;
        d.runCounts.push_back(static_cast<GLsizei>(count));
        d.runOffsets.push_back(reinterpret_cast<const void*>(static_cast<std::size_t>(first) * sizeof(std::uint32_t)));
    };
    if (item.ranges) {
        for (int i = 0; i < item.rangeCount; ++i) addRun(item.ranges[i].first, item.ranges[i].count);
    } else {
        addRun(item.firstIndex, item.indexCount);
    }
    if (d.runCounts.empty()) return;

    glUseProgram(p->id);
    // The first draw with this program since BeginView: send what stays the same for the whole
    // view.
    if (p->viewSerial != d.viewSerial) {
        const ViewSetup& v = d.view;
        p->viewSerial = d.viewSerial;
        const glm::mat4 vp = v.projection * v.view;
        glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(vp));
        glUniform3fv(p->cameraPosition, 1, glm::value_ptr(v.cameraPosition));
        // A view without a sun sends a black one, so no separate shader variant is needed for it.
        const glm::vec3 sunColor = v.hasSun ? v.sunColor : glm::vec3(0.0f);
        glUniform3fv(p->sunDirection, 1, glm::value_ptr(v.sunDirection));
        glUniform3fv(p->sunColor, 1, glm::value_ptr(sunColor));
        glUniform3fv(p->ambientSky, 1, glm::value_ptr(v.ambientSky));
        glUniform3fv(p->ambientEquator, 1, glm::value_ptr(v.ambientEquator));
        glUniform3fv(p->ambientGround, 1, glm::value_ptr(v.ambientGround));
        // The mode is moved up by one so that 0 can stand for no fog: fogMode 0 is sent as 1.
        const float mode = v.fog ? static_cast<float>(v.fogMode + 1) : 0.0f;
        glUniform4f(p->fog, mode, v.fogDensity, v.fogStart, v.fogEnd);
        glUniform3fv(p->fogColor, 1, glm::value_ptr(v.fogColor));
        // Another view may have other lamps under the same mask. A draw with kLamps has a mask
        // other than 0, so this forces its lamps to be sent.
        p->lampMask = 0;
    }
    if ((variant & kLamps) && p->lampMask != lampMask) {
        // Only the lamps that reach this draw, packed to the front: spot lamps, then the rest.
        p->lampMask = lampMask;
        std::array<glm::vec4, 8> pr{}, col{}, dir{};
        std::array<float, 8> inner{};
        int lamps = 0, spots = 0;
        // The first round takes the lamps with a cone, whose cosOuter is above -1, the cosine of
        // 180 degrees; the second takes the others. With a spot lamp at 1 and others at 0 and 2,
        // the order sent is 1, 0, 2 and spotCount is 1.
        for (int spot = 1; spot >= 0; --spot) {
            for (std::size_t i = 0; i < lampsInView; ++i) {
                const LampData& l = d.view.lamps[i];
                if (!(lampMask & (1u << i)) || (l.cosOuter > -1.0f) != (spot == 1)) continue;
                const auto k = static_cast<std::size_t>(lamps++);
                if (spot) ++spots;
                // The range goes in as its inverse, held to at least 0.001 so that a range of 0
                // does not divide by zero. Below, the inner cosine is kept a little above the
                // outer one, so the two never coincide.
                pr[k] = glm::vec4(l.position, 1.0f / std::max(l.range, 1e-3f));
                col[k] = glm::vec4(l.color, 0.0f);
                dir[k] = glm::vec4(l.direction, l.cosOuter);
                inner[k] = std::max(l.cosInner, l.cosOuter + 1e-3f);
            }
        }
        glUniform1i(p->lampCount, lamps);
        glUniform1i(p->spotCount, spots);
        glUniform4fv(p->lampPositionRange, lamps, glm::value_ptr(pr[0]));
        glUniform4fv(p->lampColor, lamps, glm::value_ptr(col[0]));
        glUniform4fv(p->lampDirectionCos, lamps, glm::value_ptr(dir[0]));
        glUniform1fv(p->lampCosInner, lamps, inner.data());
    }
    glUniform4f(p->textureST, mat.mainTextureScale.x, mat.mainTextureScale.y, mat.mainTextureOffset.x, mat.mainTextureOffset.y);
    // AverageColor keeps its result until the texture's version changes, so asking at each draw
    // costs little. A distance of 0 in the last component is sent when the material has no fade.
    if (mat.mainTexture && mat.textureFadeDistance > 0.0f) {
        const glm::vec4 mean = mat.mainTexture->AverageColor();
        glUniform4f(p->textureFade, mean.r, mean.g, mean.b, mat.textureFadeDistance);
    } else {
        glUniform4f(p->textureFade, 1.0f, 1.0f, 1.0f, 0.0f);
    }
    glUniform4fv(p->color, 1, glm::value_ptr(mat.color));
    glUniform1f(p->vertexColors, mat.vertexColors ? 1.0f : 0.0f);
    glUniform3fv(p->emission, 1, glm::value_ptr(mat.emission));
    glUniform1f(p->alphaCutoff, mat.alphaCutoff);
    glUniform1f(p->specular, mat.specular);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, d.TextureId(mat.mainTexture.get()));
    // Unit 1 is made active before TextureId runs, because an upload there would otherwise replace
    // the material's texture on unit 0. Unit 0 is made active again for the binds that follow.
    if (variant & kLightmap) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, d.TextureId(item.lightmap));
        glActiveTexture(GL_TEXTURE0);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (mat.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
    // Transparent and additive draws are tested against depth but do not write it, so they do not
    // hide what is drawn behind them later. Their alpha factors GL_ZERO and GL_ONE leave the
    // target's alpha as it was.
    switch (mat.blend) {
        case Material::Blend::Opaque:
        case Material::Blend::Cutout:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case Material::Blend::Transparent:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
        case Material::Blend::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
    }

    const std::size_t bytes = sizeof(InstanceData) * static_cast<std::size_t>(item.instanceCount);
    const std::size_t at = d.ReserveInstances(bytes);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes), item.instances);
    glBindVertexArray(gm->vao);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    // The first 64 bytes of an instance feed locations 5 to 8 as four vec4s: with `at` = 512 they
    // start at 512, 528, 544 and 560. The pointers refer to the array buffer bound at this moment,
    // the instance buffer that ReserveInstances left bound.
    for (GLuint k = 0; k < 4; ++k) {
        glVertexAttribPointer(5 + k, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(at + k * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(at + offsetof(InstanceData, lightmapScaleOffset)));
    // glMultiDrawElements draws a single instance and is not part of core OpenGL ES, so the other
    // cases draw run by run.
    if (d.runCounts.size() > 1 && item.instanceCount == 1 && !d.settings.gles) {
        // Several runs in one call: the state is looked at once, not once per run.
        glMultiDrawElements(GL_TRIANGLES, d.runCounts.data(), GL_UNSIGNED_INT, d.runOffsets.data(), static_cast<GLsizei>(d.runCounts.size()));
    } else {
        for (std::size_t i = 0; i < d.runCounts.size(); ++i)
            glDrawElementsInstanced(GL_TRIANGLES, d.runCounts[i], GL_UNSIGNED_INT, d.runOffsets[i], item.instanceCount);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    d.sceneDirty = true;
    // Counted across the views of a frame: 30 draws are handed over after the 12th and the 24th,
    // and the last 6 go with a later flush. Other renderers skip this.
    if (d.software && ++d.drawsSinceFlush >= kDrawsPerFlush) {
        glFlush();
        d.drawsSinceFlush = 0;
    }
}

// Draws the sky into the scene target, with the depth test on but without writing depth. It takes
// its view as an argument and sends its uniforms at each call, so the viewSerial scheme of the
// surface programs plays no part here.
void GLDevice::DrawSky(const ViewSetup& v, const Material& sky) {
    Impl& d = *impl_;
    if (!d.Aux()) return;
    glUseProgram(d.skyProgram);
    glm::mat4 rotationOnly = v.view;
    // The fourth column of the view matrix moves the world by the camera's position. Without it
    // the dome stays centred on the camera, however far that travels.
    rotationOnly[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const glm::mat4 vp = v.projection * rotationOnly;
    glUniformMatrix4fv(d.skyViewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3fv(d.skyZenith, 1, glm::value_ptr(sky.skyZenith));
    glUniform3fv(d.skyHorizon, 1, glm::value_ptr(sky.skyHorizon));
    glUniform3fv(d.skyGround, 1, glm::value_ptr(sky.skyGround));
    glUniform1f(d.skyExponent, std::max(sky.skyExponent, 0.01f));
    glUniform3fv(d.skySunDir, 1, glm::value_ptr(v.sunDirection));
    glUniform3fv(d.skySunColor, 1, glm::value_ptr(sky.sunColor));
    glUniform1f(d.skySunGlow, v.hasSun && sky.sunSize > 0.0f ? 0.25f : 0.0f);
    glUniform4f(d.skyHorizonFog, v.fogColor.r, v.fogColor.g, v.fogColor.b, v.fog ? 0.85f : 0.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // In an orthographic view all lines of sight are parallel, so the whole screen looks in one
    // direction and a single triangle covers it. A perspective view draws the dome instead.
    if (v.orthographic) {
        // The view's forward, in the world: the third row of the view turned round.
        const glm::vec3 forward = -glm::vec3(v.view[0][2], v.view[1][2], v.view[2][2]);
        glUniform1i(d.skyMode, 2);
        glUniform3fv(d.skyViewDirection, 1, glm::value_ptr(forward));
        d.FullscreenTriangle();
    } else {
        glUniform1i(d.skyMode, 0);
        glBindVertexArray(d.domeVao);
        glDrawElements(GL_TRIANGLES, d.domeIndexCount, GL_UNSIGNED_INT, nullptr);
        // For a direction of length one, -0.05 is just under 3 degrees below the horizon, so the
        // disc is still drawn while it sinks past it.
        if (v.hasSun && sky.sunSize > 0.0f && v.sunDirection.y > -0.05f) {
            // The disc: a quad around the sun's direction, a little larger than the disc.
            const glm::vec3 s = glm::normalize(v.sunDirection);
            // The cross product of nearly parallel vectors is close to zero and cannot be
            // normalised reliably, so a sun almost straight up or down takes the x axis as its
            // helper.
            const glm::vec3 helper = std::abs(s.y) < 0.95f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
            const glm::vec3 right = glm::normalize(glm::cross(helper, s)), up = glm::cross(s, right);
            // sunSize is an angle in radians, turned into a length at distance one: 0.05 gives
            // about 0.05 * 1.35 = 0.068. Holding it to 0.5 keeps the tangent small.
            const float k = std::tan(std::min(sky.sunSize, 0.5f)) * 1.35f;
            Vertex q[4]{};
            const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int i = 0; i < 4; ++i) {
                const glm::vec3 p = s + (right * corners[i].x + up * corners[i].y) * k;
                std::memcpy(q[i].position, &p, sizeof q[i].position);
                // Moves the corners from -1..1 to 0..1: (1, -1) becomes the uv (1, 0).
                q[i].uv[0] = corners[i].x * 0.5f + 0.5f;
                q[i].uv[1] = corners[i].y * 0.5f + 0.5f;
            }
            glBindVertexArray(d.sunVao);
            glBindBuffer(GL_ARRAY_BUFFER, d.sunVbo);
            glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof q, q);
            glUniform1i(d.skyMode, 1);
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
            glDisable(GL_BLEND);
        }
        glBindVertexArray(0);
    }
    glDepthMask(GL_TRUE);
    d.sceneDirty = true;
}

void GLDevice::ApplyMotionBlur(std::uint64_t effectId, float keep, bool extraBlur) {
    Impl& d = *impl_;
    if (!d.Aux()) return;
    d.Resolve();
    // Asked for before composeInUse is set below, while it still names the target with the
    // unblurred picture.
    Target& out = d.Compose();
    // The blurred picture goes to the compose target, which has no depth: a software rasteriser
    // copies into and draws over such a target by its quick path. A smaller view is enlarged
    // straight from the blur's buffer instead.
    EnsureTarget(d.compose, d.width, d.height, d.settings.gles);
    Target& accum = d.accumulations[effectId];
    const bool fresh = EnsureTarget(accum, d.width, d.height, d.settings.gles);
    // A buffer last used in frame 7 is continued in frame 8; in frame 9 it starts over, as 7 + 1
    // is not 9.
    if (fresh || accum.lastFrame + 1 != d.frameNumber) {
        // A new or resized buffer, or one left out of the frames just gone (the blur was off),
        // starts from this frame, so no stale picture ever shows.
        Blit(out, accum);
    } else {
        if (extraBlur) {
            // Shrinking the old picture to a quarter of its width and height and enlarging it
            // again, filtered both ways, smears it before the new one is laid over it.
            Blit(accum, d.quarter, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            Blit(d.quarter, accum, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, accum.fbo);
        glViewport(0, 0, accum.width, accum.height);
        d.Copy(out.colorTexture, 1.0f - keep, true);
    }
    accum.lastFrame = d.frameNumber;
    if (d.scaled) {
        // The enlargement to the output reads the buffer itself: one full-screen pass fewer.
        d.ahead = &accum;
    } else {
        Blit(accum, d.compose);
        d.ahead = &d.compose;
    }
    // The blits and the copy above leave other framebuffers bound, so the scene target and its
    // viewport are put back for what is drawn next.
    glBindFramebuffer(GL_FRAMEBUFFER, d.scene.fbo);
    glViewport(0, 0, d.width, d.height);
    // The scene target still holds the unblurred picture; the interface goes over the compose
    // target, and a further view continues from it.
    d.composeInUse = !d.multisampled;
    d.composeAhead = true;
    // Without this a later Resolve would copy the sharp multisampled scene over the blurred
    // picture.
    d.sceneDirty = false;
}

// Brings the kept interface layer up to date and lays it over the finished picture. Update answers
// the boxes to repaint, and PaintLayer is skipped when there are none; cover answers where the
// layer has to be laid over. The layer has the output's size, so a smaller view is enlarged by
// Output before the interface goes on.
void GLDevice::DrawOverlay(const DrawList2D& list) {
    Impl& d = *impl_;
    if (list.empty() || !d.Aux()) return;
    if (!d.composeAhead) d.Resolve();
    // A new layer has undefined content, so the record of what was painted has to go before Update
    // decides what to repaint.
    if (EnsureTarget(d.layer, d.outWidth, d.outHeight, d.settings.gles)) d.overlay.Forget();
    const std::vector<OverlayLayer::Box>& redraw = d.overlay.Update(list, d.outWidth, d.outHeight);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    if (!redraw.empty()) d.PaintLayer(list, redraw);

    // The layer over the picture, where it holds anything: premultiplied, so one over-blend
    // gives what drawing each shape over the picture would.
    const std::vector<OverlayLayer::Box>& cover = d.overlay.cover();
    // The interface is always drawn at the output's full size.
    Target& out = d.Output();
    if (!cover.empty()) {
        d.coverVertices.clear();
        for (const OverlayLayer::Box& b : cover) {
            const float x0 = static_cast<float>(b.x0), y0 = static_cast<float>(b.y0);
            const float x1 = static_cast<float>(b.x1), y1 = static_cast<float>(b.y1);
            // Two triangles for each box, which share the corners (x0, y0) and (x1, y1).
            d.coverVertices.insert(d.coverVertices.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
        }
        // Painting the layer or enlarging the view may have left another framebuffer and viewport
        // set, so both are chosen again here.
        glBindFramebuffer(GL_FRAMEBUFFER, out.fbo);
        glViewport(0, 0, d.outWidth, d.outHeight);
        glDisable(GL_SCISSOR_TEST);
        glUseProgram(d.layerProgram);
        glUniform2f(d.layerScreen, static_cast<float>(d.outWidth), static_cast<float>(d.outHeight));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, d.layer.colorTexture);
        glEnable(GL_BLEND);
        // The layer's colour is already multiplied by its alpha, so it is added whole: a layer of
        // 0.5 with alpha 0.5 over a picture of 0.2 gives 0.5 + 0.5 * 0.2 = 0.6.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(d.coverVao);
        glBindBuffer(GL_ARRAY_BUFFER, d.coverVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.coverVertices.size() * sizeof(float)), d.coverVertices.data(),
                     GL_STREAM_DRAW);
        // Two floats make a vertex, so the 12 floats of one box are 6 vertices.
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(d.coverVertices.size() / 2));
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }
    glDepthMask(GL_TRUE);
    // The overlay lives in the compose target only (with multisampling, or over a blur).
    d.composeAhead = d.multisampled || d.composeInUse;
    // The scene has been taken into the output already; resolving it again would wipe out the
    // interface.
    d.sceneDirty = false;
}

// Finishes the picture, copies it to the window's framebuffer when the settings ask for it, and
// reports GL errors. Then it either presents or, with no present callback, lets PaceFrame hold the
// game back.
void GLDevice::EndFrame() {
    Impl& d = *impl_;
    if (!d.composeAhead) d.Resolve();
    Target& out = d.Output();
    d.composeAhead = false;
    if (d.settings.drawToDefaultFramebuffer) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, out.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, d.outWidth, d.outHeight, 0, 0, d.outWidth, d.outHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL may hold several errors, handed out one at a time, so they are read until none is left.
    // Only the first ten in the device's life are logged, so a fault repeated in each frame does
    // not flood the log.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        if (d.glErrorsReported < 10) {
            ++d.glErrorsReported;
            Log::Error("OpenGL error " + std::to_string(e) + " while drawing a frame");
        }
    }
    d.haveFrame = true;
    if (d.settings.present) {
        d.settings.present();
    } else {
        d.PaceFrame();
    }
}

// Reads back the last finished frame, at the output's size and with the interface; false before
// the first EndFrame or when GL reports an error. The marks EndFrame leaves in place still lead
// Output to the picture without enlarging it again, so this belongs between EndFrame and the next
// BeginFrame.
bool GLDevice::ReadFrame(Bitmap& out) {
    Impl& d = *impl_;
    if (!d.haveFrame || d.outWidth <= 0) return false;
    Target& src = d.Output();
    out = Bitmap(d.outWidth, d.outHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, src.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, d.outWidth, d.outHeight, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // glReadPixels begins with the bottom row; turning the rows round puts the top one first.
    out.FlipVertically();
    // The picture is what the player sees: fully opaque.
    for (std::size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

}  // namespace tl
