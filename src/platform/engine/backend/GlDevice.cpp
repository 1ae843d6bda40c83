/*
 * Plays a recorded list of drawing commands through OpenGL ES 2 into the window, a canvas that
 * outlives the frame, or an image. show() picks the target and hands over to play(), which settles
 * the area to redraw, has cutTo() trim the commands to it and then issues the draw calls. damage_
 * and pieces_ are set just around a call of play(); while they are empty the frame is drawn whole.
 * load() must have succeeded, and a context be current, before a device is made. Methods that bind
 * another frame buffer bind 0 again before they return.
 */
#include "platform/engine/backend/GlDevice.h"

#include <GLES2/gl2.h>
#include <utility>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <span>

#include "platform/engine/backend/Covers.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/SharedLibrary.h"

namespace engine {
namespace {

/// The OpenGL ES functions that the device calls. They are loaded with the first context, so that a run that draws no
/// frame, as a headless one without screenshots, never maps the library.
// clang-format off
#define QV_GL_FUNCTIONS(F) F(AttachShader) F(BindAttribLocation) F(BindBuffer) F(BindFramebuffer)                      \
    F(BindRenderbuffer) F(BindTexture) F(BlendFuncSeparate) F(BufferData) F(CheckFramebufferStatus) F(Clear)           \
    F(ClearColor) F(ClearStencil) F(ColorMask) F(CompileShader) F(CreateProgram) F(CreateShader)                       \
    F(DeleteFramebuffers) F(DeleteProgram) F(DeleteRenderbuffers) F(DeleteShader) F(DeleteTextures) F(Disable)         \
    F(DrawArrays) F(Enable) F(EnableVertexAttribArray) F(FramebufferRenderbuffer) F(FramebufferTexture2D)              \
    F(GenBuffers) F(GenFramebuffers) F(GenRenderbuffers) F(GenTextures) F(GetProgramInfoLog) F(GetProgramiv)           \
    F(GetShaderInfoLog) F(GetShaderiv) F(GetUniformLocation) F(LinkProgram) F(ReadPixels) F(RenderbufferStorage)       \
    F(Scissor) F(ShaderSource) F(StencilFunc) F(StencilMask) F(StencilOp) F(TexImage2D) F(TexParameteri) F(TexSubImage2D)               \
    F(Uniform1f) F(Uniform1fv) F(Uniform1iv) F(Uniform2fv) F(Uniform2iv) F(Uniform3fv) F(Uniform3iv) F(Uniform4fv)     \
    F(Uniform4iv) F(UniformMatrix2fv) F(UniformMatrix3fv) F(UniformMatrix4fv) F(UseProgram) F(VertexAttribPointer)     \
    F(Viewport)
// clang-format on

struct Gl {
// One list of names yields both the members here and the lookups in load(), so a function added to
// the list is declared and loaded together. The types come from the GLES2 header.
#define QV_GL_MEMBER(name) decltype(&::gl##name) name;
    QV_GL_FUNCTIONS(QV_GL_MEMBER)
#undef QV_GL_MEMBER
};

/// Set before the first device is made, and only once every function is found.
const Gl* gl = nullptr;

/// Tells the textures of the living device (0: there is none) from those that died with an earlier context.
unsigned liveGeneration = 0;
// Counts up with each device, so a texture's stored generation does not match a later device by
// chance, even if OpenGL hands out the same texture name again.
unsigned generations = 0;

// These numbers are the attribute locations. programFor() binds them to the shader names before
// linking, so describeAttribute() can use them with any program made there.
enum Attribute : GLuint { kPosition, kColor, kTexCoord };
// Matches the GL_STENCIL_INDEX8 buffers that this device creates, and so limits how many nested
// stencils can have a bit of their own.
constexpr int kStencilBits = 8;

constexpr char kPlainVertex[] = R"(
    attribute vec2 a_position;
    attribute vec4 a_color;
    attribute vec2 a_texCoord;
    uniform mat4 u_projection;
    varying vec4 v_color;
    varying vec2 v_texCoord;
    void main() {
        v_color = a_color;
        v_texCoord = a_texCoord;
        gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    })";

constexpr char kPlainFragment[] = R"(
    varying vec4 v_color;
    varying vec2 v_texCoord;
    uniform sampler2D u_texture;
    void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * v_color; })";

/// Flat colour, which samples no picture.
constexpr char kColourFragment[] = R"(
    varying vec4 v_color;
    void main() { gl_FragColor = v_color; })";

// Drawn while the colour mask is off: what counts is whether a fragment survives to mark the
// stencil. With the threshold -1 nothing is discarded, since no alpha is that low, and the whole
// shape marks.
constexpr char kMaskFragment[] = R"(
    varying vec4 v_color;
    varying vec2 v_texCoord;
    uniform sampler2D u_texture;
    uniform float u_threshold;
    void main() {
        if (texture2D(u_texture, v_texCoord).a * v_color.a <= u_threshold) discard;
        gl_FragColor = vec4(1.0);
    })";

// Half floats cannot address single texels of a large picture.
constexpr char kPrecision[] =
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n";

/// Source and destination factors for premultiplied colours, by `BlendMode`.
constexpr std::pair<GLenum, GLenum> kBlendFactors[] = {
    {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}, {GL_ONE, GL_ONE},  {GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA},
    {GL_ONE, GL_ONE_MINUS_SRC_COLOR}, {GL_ONE, GL_ZERO},
};

void attach(GLuint program, GLenum stage, const std::string& source) {
    // A #version directive must come first in a shader, so a source that starts with one is passed
    // on without the precision lines.
    const std::string text = source.starts_with("#version") ? source : kPrecision + source;
    const char* characters = text.c_str();
    const GLuint shader = gl->CreateShader(stage);
    gl->ShaderSource(shader, 1, &characters, nullptr);
    gl->CompileShader(shader);
    GLint compiled = 0;
    gl->GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // A failure is only logged here. The program then fails to link, and programFor() turns that
    // into 0.
    if (!compiled) {
        std::array<char, 1024> message{};
        gl->GetShaderInfoLog(shader, message.size(), nullptr, message.data());
        log::error("A shader does not compile: {}", message.data());
    }
    gl->AttachShader(program, shader);
    // An attached shader is merely marked by this call; OpenGL frees it once the program that
    // holds it is gone.
    gl->DeleteShader(shader);
}

void setUniforms(GLuint program, const ShaderProgram& source) {
    using Kind = ShaderProgram::Uniform::Kind;
    for (const auto& [name, uniform] : source.getUniforms()) {
        const auto& [kind, width, values] = uniform;
        // Guards the division below.
        if (width == 0) continue;
        // A name that the shader does not use gives -1, and the glUniform calls ignore that
        // location.
        const GLint location = gl->GetUniformLocation(program, name.c_str());
        // The number of array elements: 8 values of width 4 are 2 elements.
        const auto count = static_cast<GLsizei>(values.size() / width);
        if (kind == Kind::Matrix) {
            const auto set = width == 4   ? gl->UniformMatrix2fv
                             : width == 9 ? gl->UniformMatrix3fv
                                          : gl->UniformMatrix4fv;
            // A matrix of any width other than 4, 9 or 16 is skipped, since the last branch above
            // would otherwise read it as 4 by 4.
            if (width == 4 || width == 9 || width == 16) set(location, count, GL_FALSE, values.data());
        } else if (kind == Kind::Int && width <= 4) {
            // The values are stored in another type than the integer calls read, so they are
            // converted into a list of their own.
            const std::vector<GLint> whole(values.begin(), values.end());
            std::array{gl->Uniform1iv, gl->Uniform2iv, gl->Uniform3iv, gl->Uniform4iv}[width - 1](location, count,
                                                                                                  whole.data());
        } else if (width <= 4) {
            std::array{gl->Uniform1fv, gl->Uniform2fv, gl->Uniform3fv, gl->Uniform4fv}[width - 1](location, count,
                                                                                                  values.data());
        }
    }
}

void setSampling(GLint filter) {
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // ES 2 samples a picture whose sides are no powers of two only with clamped edges and without
    // mipmaps, so these settings are what make textures of any size usable.
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

/// Premultiplied, so that filtering leaves no dark fringe around transparent parts. True when every pixel is opaque.
bool premultiply(Image& image) {
    bool opaque = true;
    uint8_t* const end = image.pixels.data() + image.pixels.size();
    for (uint8_t* pixel = image.pixels.data(); pixel != end; pixel += sizeof(Color4B)) {
        // An opaque pixel would come out unchanged. For others the division rounds down: 200 at
        // alpha 128 becomes 25600 / 255 = 100.
        if (pixel[3] == 255) continue;
        opaque = false;
        for (int channel = 0; channel < 3; ++channel)
            pixel[channel] = static_cast<uint8_t>(pixel[channel] * pixel[3] / 255);
    }
    return opaque;
}

/// True when every pixel is opaque.
bool upload(Image image) {
    // The image is taken by value, so multiplying it leaves the texture's own picture as it was
    // for later uploads. An empty picture becomes one of a single pixel, because a texture without
    // any size cannot be sampled.
    if (image.pixels.empty()) image = Image(1, 1);
    const bool opaque = premultiply(image);
    gl->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   image.pixels.data());
    return opaque;
}

/// Only the rows and columns of `part` (in whole pixels from the top left) of a picture uploaded before.
void uploadPart(const Image& image, const Rect& part) {
    // The part must lie within the picture, as the rows are copied without a check. ES 2 has no
    // setting for a row length, so the part is gathered into a tight block first; that also keeps
    // the multiplication off the original.
    const int left = static_cast<int>(part.minX()), top = static_cast<int>(part.minY());
    Image piece(static_cast<int>(part.size.width), static_cast<int>(part.size.height));
    const size_t row = piece.width * sizeof(Color4B);
    for (int y = 0; y < piece.height; ++y)
        std::memcpy(piece.pixels.data() + y * row,
                    image.pixels.data() + ((top + y) * static_cast<size_t>(image.width) + left) * sizeof(Color4B), row);
    premultiply(piece);
    gl->TexSubImage2D(GL_TEXTURE_2D, 0, left, top, piece.width, piece.height, GL_RGBA, GL_UNSIGNED_BYTE,
                      piece.pixels.data());
}

void describeAttribute(Attribute attribute, int components, GLenum type, size_t offset) {
    gl->EnableVertexAttribArray(attribute);
    // Bytes are normalised, so that 255 reaches the shader as 1.0, while floats pass as they are.
    // The offset counts from the start of the buffer that is bound at this moment, so the vertex
    // buffer must be bound before.
    gl->VertexAttribPointer(attribute, components, type, type == GL_UNSIGNED_BYTE, sizeof(Vertex),
                            reinterpret_cast<const void*>(offset));
}

/// A world rectangle in whole pixels from the frame's bottom left: x, y, width, height.
std::array<GLint, 4> toPixels(const Rect& rect, const FrameLayout& layout) {
    const Rect& view = layout.viewport;
    const auto x = [&](float world) {
        return static_cast<GLint>(std::lround(view.minX() + world * view.size.width / layout.world.width));
    };
    const auto y = [&](float world) {
        // The viewport is measured from the top of the frame and OpenGL counts from the bottom: in
        // a frame 700 high, a viewport that ends at 600 starts 100 above the bottom.
        return static_cast<GLint>(
            std::lround(layout.frame.height - view.maxY() + world * view.size.height / layout.world.height));
    };
    // The edges are rounded and the size is their difference, so neighbours share an edge. At
    // scale 1, spans 0 to 10.4 and 10.4 to 20.8 become 0 to 10 and 10 to 21; rounding the widths
    // instead would leave a column uncovered.
    return {x(rect.minX()), y(rect.minY()), x(rect.maxX()) - x(rect.minX()), y(rect.maxY()) - y(rect.minY())};
}

/// The bound frame buffer's pixels, top row first.
void readFrame(Image& image) {
    gl->ReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // OpenGL hands over the bottom row first.
    const size_t row = image.width * sizeof(Color4B);
    uint8_t* const pixels = image.pixels.data();
    // Rows are swapped in pairs from the outside in; with an odd height the middle row stays where
    // it is.
    for (int y = 0; y < image.height / 2; ++y) {
        std::swap_ranges(pixels + y * row, pixels + (y + 1) * row, pixels + (image.height - 1 - y) * row);
    }
    image.hasAlpha = false;
}

/// Where the world's rectangle lies in the frame, in pixels from its bottom left, unrounded.
Rect inFrame(const Rect& rect, const FrameLayout& layout) {
    // The same mapping as toPixels, kept in fractions so that cellsOf can add its margin before it
    // rounds.
    const Rect& view = layout.viewport;
    const float scaleX = view.size.width / layout.world.width, scaleY = view.size.height / layout.world.height;
    return Rect(view.minX() + rect.minX() * scaleX, layout.frame.height - view.maxY() + rect.minY() * scaleY,
                rect.size.width * scaleX, rect.size.height * scaleY);
}

/// The world's rectangle at that place of the frame.
Rect inWorld(const Rect& pixels, const FrameLayout& layout) {
    // The inverse of inFrame, with the scales turned round. It needs a viewport with a width and a
    // height.
    const Rect& view = layout.viewport;
    const float scaleX = layout.world.width / view.size.width, scaleY = layout.world.height / view.size.height;
    return Rect((pixels.minX() - view.minX()) * scaleX, (pixels.minY() - (layout.frame.height - view.maxY())) * scaleY,
                pixels.size.width * scaleX, pixels.size.height * scaleY);
}

/// The pixels that the pieces reach, with a margin, within `bounds` (in whole pixels): whole cells of a grid over the
/// frame, as boxes that never overlap, so that what is cut to them is drawn once. A row's cells join into runs, and a
/// run goes on down the rows while it keeps its ends.
std::vector<Rect> cellsOf(const std::vector<Rect>& pieces, const Rect& bounds, float margin,
                          const FrameLayout& layout) {
    constexpr int kCell = 8;
    const int left = static_cast<int>(bounds.minX()), bottom = static_cast<int>(bounds.minY());
    // Rounded up, so a strip narrower than a cell still gets one: 20 pixels make 3 columns.
    const int columns = (static_cast<int>(bounds.size.width) + kCell - 1) / kCell;
    const int rows = (static_cast<int>(bounds.size.height) + kCell - 1) / kCell;
    if (columns <= 0 || rows <= 0) return {};
    std::vector<uint8_t> reached(static_cast<size_t>(columns) * rows);
    for (const Rect& piece : pieces) {
        const Rect place = inFrame(piece, layout);
        // Low edges round down and high edges round up, so a cell that is touched only in part is
        // marked too. The limits keep a piece that sticks out of the bounds from marking cells
        // outside the grid.
        const int x0 = std::max(static_cast<int>(std::floor((place.minX() - margin - left) / kCell)), 0);
        const int x1 = std::min(static_cast<int>(std::ceil((place.maxX() + margin - left) / kCell)), columns);
        const int y0 = std::max(static_cast<int>(std::floor((place.minY() - margin - bottom) / kCell)), 0);
        const int y1 = std::min(static_cast<int>(std::ceil((place.maxY() + margin - bottom) / kCell)), rows);
        for (int y = y0; y < y1; ++y) std::fill_n(reached.begin() + y * columns + x0, std::max(x1 - x0, 0), 1);
    }
    struct Run {
        int from, to, firstRow;
    };
    std::vector<Rect> boxes;
    std::vector<Run> open, next;
    const auto close = [&](const Run& run, int endRow) {
        // The last column and row of cells may stick out of the bounds, as cells are whole; the
        // intersection trims them.
        const Rect pixels(left + run.from * kCell, bottom + run.firstRow * kCell, (run.to - run.from) * kCell,
                          (endRow - run.firstRow) * kCell);
        boxes.push_back(inWorld(pixels.intersection(bounds), layout));
    };
    // One turn more than there are rows: in it no cell is read and no run begins, so the runs
    // still open are closed at the upper edge.
    for (int y = 0; y <= rows; ++y) {
        next.clear();
        for (int x = 0; y < rows && x < columns;) {
            if (!reached[y * columns + x]) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < columns && reached[y * columns + x]) ++x;
            // A run goes on only if both ends agree. Cells 2 to 5 in rows 0 and 1 followed by 2 to
            // 4 in row 2 give one box two rows high, and a new run that starts at row 2.
            const auto going =
                std::find_if(open.begin(), open.end(), [&](const Run& run) { return run.from == from && run.to == x; });
            next.push_back({from, x, going == open.end() ? y : going->firstRow});
            // Marks the run as carried on, so that the loop below does not close it. This must
            // follow the reading of firstRow for the new entry.
            if (going != open.end()) going->to = -1;
        }
        for (const Run& run : open) {
            if (run.to >= 0) close(run, y);
        }
        std::swap(open, next);
    }
    return boxes;
}

Vertex between(const Vertex& a, const Vertex& b, float t) {
    const auto channel = [&](uint8_t from, uint8_t to) {
        // Rounded rather than truncated, so that t = 0 and t = 1 give back the end colours and the
        // steps between do not drift towards dark.
        return static_cast<uint8_t>(std::lround(from + (to - from) * t));
    };
    return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
            Color4B(channel(a.color.r, b.color.r), channel(a.color.g, b.color.g), channel(a.color.b, b.color.b),
                    channel(a.color.a, b.color.a))};
}

/// The part of a triangle inside a box, as triangles whose corners carry what the triangle's would there.
void cut(const Vertex* triangle, const Rect& box, std::vector<Vertex>& into) {
    float minX = triangle[0].position.x, maxX = minX, minY = triangle[0].position.y, maxY = minY;
    for (const Vertex* corner = triangle + 1; corner != triangle + 3; ++corner) {
        minX = std::min(minX, corner->position.x);
        maxX = std::max(maxX, corner->position.x);
        minY = std::min(minY, corner->position.y);
        maxY = std::max(maxY, corner->position.y);
    }
    // A triangle that only touches the box from outside covers no area in it and is dropped. One
    // that lies wholly inside is copied untouched by the next test, which spares the clipping and
    // keeps its vertices exact.
    if (maxX <= box.minX() || minX >= box.maxX() || maxY <= box.minY() || minY >= box.maxY()) return;
    if (minX >= box.minX() && maxX <= box.maxX() && minY >= box.minY() && maxY <= box.maxY())
        return void(into.insert(into.end(), triangle, triangle + 3));
    // Clipping a convex shape by a line adds at most one corner, so the four edges of the box turn
    // 3 corners into at most 7.
    std::array<Vertex, 9> polygon, clipped;
    size_t corners = 3;
    std::copy_n(triangle, 3, polygon.begin());
    // One pass cuts the polygon by one edge of the box. It walks the sides, keeps the corners that
    // are inside and adds a point wherever a side crosses the edge. The result replaces the
    // polygon, so the next pass cuts what this one left.
    const auto keep = [&](auto inside, auto along) {
        size_t kept = 0;
        for (size_t i = 0; i < corners; ++i) {
            const Vertex& a = polygon[i];
            const Vertex& b = polygon[(i + 1) % corners];
            const float da = along(a), db = along(b);
            if (inside(da)) clipped[kept++] = a;
            // The ends lie on different sides, so da - db cannot be 0. With da = 3 and db = -1 the
            // crossing is at 3 / 4 of the way from a to b.
            if (inside(da) != inside(db)) clipped[kept++] = between(a, b, da / (da - db));
        }
        corners = kept;
        std::copy_n(clipped.begin(), kept, polygon.begin());
    };
    const auto above = [](float distance) { return distance >= 0; };
    keep(above, [&](const Vertex& v) { return v.position.x - box.minX(); });
    keep(above, [&](const Vertex& v) { return box.maxX() - v.position.x; });
    keep(above, [&](const Vertex& v) { return v.position.y - box.minY(); });
    keep(above, [&](const Vertex& v) { return box.maxY() - v.position.y; });
    // A fan around the first corner: 5 corners make 3 triangles. Written as i + 1 < corners, the
    // condition also holds up when nothing is left and corners is 0.
    for (size_t i = 1; i + 1 < corners; ++i) into.insert(into.end(), {polygon[0], polygon[i], polygon[i + 1]});
}

/// The pixels of the frame that a triangle covers within the scissor. `inside` is room for the work.
double paintedPixels(const Vertex* triangle, const Rect& scissor, const FrameLayout& layout,
                     std::vector<Vertex>& inside) {
    // The caller's vector is cleared but keeps its storage, so counting a frame's triangles does
    // not allocate for each of them.
    inside.clear();
    cut(triangle, scissor, inside);
    const double scale =
        layout.viewport.size.width / layout.world.width * layout.viewport.size.height / layout.world.height;
    double area = 0;
    for (size_t corner = 0; corner + 3 <= inside.size(); corner += 3) {
        const Vec2 a = inside[corner + 1].position - inside[corner].position;
        const Vec2 b = inside[corner + 2].position - inside[corner].position;
        // Half the cross product of two sides is the area; abs makes it independent of the
        // winding. The scale then turns world area into pixels.
        area += std::abs(static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x) / 2;
    }
    return area * scale;
}

/// Boxes that never overlap, by the squares of a coarse grid over the world that they reach: a small triangle is cut
/// only against the boxes near it, rather than against each of the hundreds that the drops of a rain make.
class BoxIndex {
public:
    BoxIndex(const std::vector<Rect>& boxes, const Size& world)
        : boxes_(boxes), columns_(squares(world.width)), rows_(squares(world.height)), seen_(boxes.size()) {
        // With up to eight boxes the grid is not built. squares_ stays empty, and near() takes
        // that as the sign to return all boxes. The index keeps a reference to the boxes, so they
        // must outlive it and stay unchanged.
        if (boxes.size() <= kFewBoxes) return;
        squares_.resize(static_cast<size_t>(columns_) * rows_);
        for (uint32_t box = 0; box < boxes.size(); ++box)
            forSquares(boxes[box], [&](std::vector<uint32_t>& square) { square.push_back(box); });
    }

    /// Whether the boxes that `near` gave for the triangle hold the whole of its bounds between them.
    bool holds(const Vertex* triangle) const {
        // This reads the list that the last call of near() left, so near() must have been called
        // for the same triangle. The boxes do not overlap, so the areas they share with the bounds
        // can simply be added up.
        const Rect bounds = boxAround(triangle, 3);
        double held = 0;
        for (const uint32_t box : near_) {
            const Rect part = boxes_[box].intersection(bounds);
            held += static_cast<double>(std::max(part.size.width, 0.0f)) * std::max(part.size.height, 0.0f);
        }
        const double area = static_cast<double>(bounds.size.width) * bounds.size.height;
        // The sum may fall short by rounding, hence the tolerance of one part in ten thousand.
        // Bounds without area are reported as not held, which sends such a triangle to cut()
        // instead.
        return area > 0 && held >= area * (1 - 1e-4);
    }

    /// The boxes that the triangle's bounds reach, in their order.
    const std::vector<uint32_t>& near(const Vertex* triangle) {
        // The list is reused: the reference that is returned shows the new triangle's boxes after
        // the next call.
        near_.clear();
        if (squares_.empty()) {
            for (uint32_t box = 0; box < boxes_.size(); ++box) near_.push_back(box);
            return near_;
        }
        // A new stamp for each call makes the marks of earlier calls stale at once, without
        // clearing seen_. It is raised before use, so the first call's 1 differs from the 0 that
        // the marks start with.
        ++stamp_;
        forSquares(boxAround(triangle, 3), [&](const std::vector<uint32_t>& square) {
            for (const uint32_t box : square) {
                // A box that spans several squares turns up in each of them. exchange returns the
                // old mark, which differs from the stamp only at the first meeting, so the box is
                // listed once.
                if (std::exchange(seen_[box], stamp_) != stamp_) near_.push_back(box);
            }
        });
        // Squares are visited row by row, which mixes the order of the boxes; sorting restores the
        // order that the few-boxes branch gives as well.
        std::sort(near_.begin(), near_.end());
        return near_;
    }

private:
    static constexpr size_t kFewBoxes = 8;
    static constexpr float kSquare = 32;

    static int squares(float length) { return std::max(static_cast<int>(std::ceil(length / kSquare)), 1); }

    template <class Visit>
    void forSquares(const Rect& rect, Visit visit) {
        // With squares of 32, a position of 70 falls into square 2. What lies outside the world
        // goes to the border squares, boxes and triangles alike, so they still find each other
        // there.
        const auto clamp = [](float at, int count) {
            return std::clamp(static_cast<int>(std::floor(at / kSquare)), 0, count - 1);
        };
        const int x0 = clamp(rect.minX(), columns_), x1 = clamp(rect.maxX(), columns_);
        const int y0 = clamp(rect.minY(), rows_), y1 = clamp(rect.maxY(), rows_);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) visit(squares_[static_cast<size_t>(y) * columns_ + x]);
    }

    const std::vector<Rect>& boxes_;
    int columns_, rows_;
    std::vector<std::vector<uint32_t>> squares_;
    std::vector<uint32_t> seen_, near_;
    uint32_t stamp_ = 0;
};

GLuint stencilBitsUpTo(int depth) {
    // Depth 3 gives binary 111. From depth 8 on the value stays 255, which keeps it within the
    // buffer's bits.
    return (1u << std::min(depth, kStencilBits)) - 1;
}

}  // namespace

bool GlDevice::load() {
    gl = SharedLibrary::table<Gl>("libGLESv2.so.2", "drawing", [](SharedLibrary& library, Gl& f) {
#define QV_GL_FIND(name) &&library.find("gl" #name, f.name)
        // The macro turns the list into "true && find && find ...", so loading succeeds only if
        // every function is found.
        return true QV_GL_FUNCTIONS(QV_GL_FIND);
#undef QV_GL_FIND
    });
    return gl != nullptr;
}

GlDevice::GlDevice() {
    // The new number makes textures left from an earlier context look foreign to bind(), which
    // then uploads them afresh.
    liveGeneration = ++generations;
    plainProgram_ = programFor({}, kPlainFragment);
    colourProgram_ = programFor({}, kColourFragment);
    maskProgram_ = programFor({}, kMaskFragment);
    gl->GenBuffers(1, &vertexBuffer_);
    gl->GenTextures(1, &whiteTexture_);
    // Stands in where a command has no texture but the shader samples one, as the mask shader
    // does: white leaves the vertex colour unchanged.
    gl->BindTexture(GL_TEXTURE_2D, whiteTexture_);
    upload(Image(1, 1, color::kWhite));
    setSampling(GL_NEAREST);
}

GlDevice::~GlDevice() {
    // Textures may outlive the device. With the generation at 0, forget() no longer calls OpenGL
    // for them.
    liveGeneration = 0;
}

void GlDevice::forget(const Texture& texture) {
    // A name is deleted only if the living device made it; under another generation the same
    // number could belong to a different texture.
    if (liveGeneration != 0 && texture.deviceGeneration_ == liveGeneration) gl->DeleteTextures(1, &texture.deviceName_);
}

unsigned GlDevice::programFor(const std::string& vertex, const std::string& fragment) {
    // The zero byte between the sources keeps pairs apart that would join to the same text. The
    // entry begins as 0 and stays so if linking fails, so a broken program is built and reported
    // once, and later calls get 0 straight away.
    const auto [entry, added] = programs_.try_emplace(vertex + '\0' + fragment, 0);
    if (!added) return entry->second;
    const GLuint program = gl->CreateProgram();
    attach(program, GL_VERTEX_SHADER, vertex.empty() ? kPlainVertex : vertex);
    attach(program, GL_FRAGMENT_SHADER, fragment);
    // Locations take effect at linking, so these calls must come before it.
    gl->BindAttribLocation(program, kPosition, "a_position");
    gl->BindAttribLocation(program, kColor, "a_color");
    gl->BindAttribLocation(program, kTexCoord, "a_texCoord");
    gl->LinkProgram(program);
    GLint linked = 0;
    gl->GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) return entry->second = program;
    std::array<char, 1024> message{};
    gl->GetProgramInfoLog(program, message.size(), nullptr, message.data());
    log::error("A shader program does not link: {}", message.data());
    gl->DeleteProgram(program);
    return 0;
}

void GlDevice::bind(Texture* texture) {
    if (!texture) return gl->BindTexture(GL_TEXTURE_2D, whiteTexture_);
    // The texture was not yet sent to this device. It gets a name here and is marked stale, so
    // that the whole picture goes up rather than a part of a texture that has no storage yet.
    if (texture->deviceGeneration_ != liveGeneration) {
        gl->GenTextures(1, &texture->deviceName_);
        texture->deviceGeneration_ = liveGeneration;
        texture->stale_ = true;
    }
    gl->BindTexture(GL_TEXTURE_2D, texture->deviceName_);
    texture->copyPending();
    // Taken and cleared in either case: a whole upload already contains the changed part, and
    // sending that again would be wasted.
    const Rect unsent = std::exchange(texture->unsent_, {});
    if (std::exchange(texture->stale_, false))
        texture->opaque_ = upload(texture->paint_ ? texture->paint_() : texture->image_);
    else if (unsent.size.width > 0 && unsent.size.height > 0)
        uploadPart(texture->image_, unsent);
    // Set at each binding, because the filter is stored with the texture in OpenGL and smooth_ may
    // have changed since.
    setSampling(texture->smooth_ ? GL_LINEAR : GL_NEAREST);
}

bool GlDevice::reachesScissor(std::span<const Vertex> all, const Renderer::Command& command) const {
    const Rect& scissor = scissors_.back();
    if (command.vertexCount <= 0) return false;
    const auto vertices = all.subspan(command.firstVertex, command.vertexCount);
    float minX = vertices.front().position.x, maxX = minX, minY = vertices.front().position.y, maxY = minY;
    for (const Vertex& vertex : vertices) {
        minX = std::min(minX, vertex.position.x);
        maxX = std::max(maxX, vertex.position.x);
        minY = std::min(minY, vertex.position.y);
        maxY = std::max(maxY, vertex.position.y);
    }
    // Strict comparisons, so a command that merely touches the scissor's edge is left out.
    return minX < scissor.maxX() && scissor.minX() < maxX && minY < scissor.maxY() && scissor.minY() < maxY;
}

void GlDevice::drawTriangles(const Renderer::Command& command, const FrameLayout& layout) {
    ++draws_;
    // While a mask is drawn the command's own program is set aside, since only the mask shader
    // knows the threshold.
    const ShaderProgram* custom = maskThreshold_ ? nullptr : command.program.get();
    GLuint program = custom ? programFor(custom->getVertexSource(), custom->getFragmentSource()) : 0;
    // 0 means no program of its own or one that failed to build; either way the command is drawn
    // with a built-in one.
    if (program == 0) program = maskThreshold_ ? maskProgram_ : command.texture ? plainProgram_ : colourProgram_;
    gl->UseProgram(program);
    // Maps the world's 0 to width and 0 to height onto -1 to 1. The matrix is stored by columns,
    // so the two -1 near the end are the shift: x = width gives 2 - 1 = 1.
    const float projection[] = {
        2 / layout.world.width, 0, 0, 0, 0, 2 / layout.world.height, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    gl->UniformMatrix4fv(gl->GetUniformLocation(program, "u_projection"), 1, GL_FALSE, projection);
    if (maskThreshold_) gl->Uniform1f(gl->GetUniformLocation(program, "u_threshold"), *maskThreshold_);
    if (custom) {
        gl->Uniform1f(gl->GetUniformLocation(program, "u_time"), layout.seconds);
        // The uniform calls act on the program in use, so this has to come after UseProgram.
        setUniforms(program, *custom);
    }
    bind(command.texture);
    // The frame itself stays opaque.
    const auto [source, destination] = kBlendFactors[static_cast<size_t>(command.blend)];
    // The second pair of factors is for alpha: nothing of the source and all of what is there,
    // whatever the blend mode.
    gl->BlendFuncSeparate(source, destination, GL_ZERO, GL_ONE);
    gl->DrawArrays(GL_TRIANGLES, command.firstVertex, command.vertexCount);
}

void GlDevice::applyScissor(const FrameLayout& layout) {
    const auto [x, y, width, height] = toPixels(scissors_.back(), layout);
    gl->Scissor(x, y, width, height);
}

// Each level of nesting owns one bit of the stencil buffer; a pixel shows when the bits of all open levels are set.
void GlDevice::beginStencil(const Renderer::Command& command) {
    // The bit that the new level adds: from depth 2 to 3 it is 111 ^ 011 = 100. A ninth level gets
    // 0, so it writes nothing and restricts nothing.
    const GLuint bit = stencilBitsUpTo(stencilDepth_ + 1) ^ stencilBitsUpTo(stencilDepth_);
    ++stencilDepth_;
    // From 1 upwards the threshold means that alpha does not matter, and -1 lets the mask shader
    // keep each fragment. Setting the optional is also what switches drawTriangles to that shader.
    maskThreshold_ = command.alphaThreshold < 1 ? command.alphaThreshold : -1;
    gl->Enable(GL_STENCIL_TEST);
    // Confines the clear and the marks that follow to this level's bit, so the shapes of the outer
    // levels survive.
    gl->StencilMask(bit);
    // An inverted mask starts with the bit set, and its shape then writes 0 over it; otherwise the
    // bit starts at 0 and the shape sets it.
    gl->ClearStencil(command.inverted ? static_cast<GLint>(bit) : 0);
    gl->Clear(GL_STENCIL_BUFFER_BIT);
    gl->ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    gl->StencilFunc(GL_ALWAYS, command.inverted ? 0 : static_cast<GLint>(bit), bit);
    gl->StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
}

void GlDevice::applyStencil() {
    // Shared by the start of the masked content and the end of a level, both of which return to
    // normal drawing under the levels that are open now.
    maskThreshold_.reset();
    gl->ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (stencilDepth_ == 0) return gl->Disable(GL_STENCIL_TEST);
    const GLuint bits = stencilBitsUpTo(stencilDepth_);
    // At depth 2 the bits are 3: a pixel with the stencil value 1 lies in the outer shape only and
    // is not drawn. A closed level needs no clean-up, as its bit is no longer compared and is
    // cleared when the level opens again.
    gl->StencilFunc(GL_EQUAL, static_cast<GLint>(bits), bits);
    gl->StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void GlDevice::play(const Renderer& record, const FrameLayout& layout) {
    scissors_ = {Rect({}, layout.world)};
    // Worked out before the scissor shrinks to the damage: the viewport must span the whole world,
    // or a partial frame would be drawn squeezed.
    const auto [x, y, width, height] = toPixels(scissors_.back(), layout);
    std::vector<Rect> boxes;
    if (damage_) {
        // A pixel or two around it, which filtering and rounding may reach.
        constexpr float kMarginPixels = 2;
        // The margin converted into world units: a world 1280 wide in a viewport of 640 pixels
        // gives 2 * 1280 / 640 = 4. The max keeps an empty viewport from dividing by zero.
        const float margin = kMarginPixels * layout.world.width / std::max(layout.viewport.size.width, 1.0f);
        scissors_.back() =
            scissors_.back().intersection(Rect(damage_->minX() - margin, damage_->minY() - margin,
                                               damage_->size.width + 2 * margin, damage_->size.height + 2 * margin));
        gl->Enable(GL_SCISSOR_TEST);
        applyScissor(layout);
        const auto [left, bottom, wide, high] = toPixels(scissors_.back(), layout);
        // The area in whole pixels that this call repaints; show() passes it on to its caller.
        played_ = Rect(left, bottom, wide, high);
        if (!pieces_.empty()) boxes = cellsOf(pieces_, played_, kMarginPixels, layout);
        // Pieces that leave little of the damage as it was are not worth cutting the frame to.
        constexpr float kWorthCutting = 0.6f;
        float reached = 0;
        for (const Rect& box : boxes) reached += box.size.width * box.size.height;
        const Rect whole = inWorld(played_, layout);
        // If the boxes reach more than 60 percent of the damaged area, or there are none, one box
        // over all of it replaces them. That saves cutting triangles for little gain.
        if (boxes.empty() || reached > kWorthCutting * whole.size.width * whole.size.height) boxes = {whole};
    } else {
        // The clear obeys the scissor, so it is switched off first; the bars beside the viewport
        // then turn black as well.
        gl->Disable(GL_SCISSOR_TEST);
        played_ = Rect(0, 0, layout.frame.width, layout.frame.height);
        gl->ClearColor(0, 0, 0, 1);
        gl->Clear(GL_COLOR_BUFFER_BIT);
        boxes = {scissors_.back()};
    }
    // A partial frame is not cleared, so the last argument asks cutTo to lay black ground in the
    // boxes instead.
    cutTo(record, boxes, layout, damage_.has_value());
    const auto& commands = cutCommands_;
    const auto& vertices = cutVertices_;
    gl->Viewport(x, y, width, height);
    gl->Enable(GL_SCISSOR_TEST);
    applyScissor(layout);
    gl->Enable(GL_BLEND);

    gl->BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Sends the vertices of the whole frame in one go; the draw calls then differ only in their
    // range. The attributes are described after the buffer is bound, as they refer to it.
    gl->BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                   GL_STREAM_DRAW);
    describeAttribute(kPosition, 2, GL_FLOAT, offsetof(Vertex, position));
    describeAttribute(kColor, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));
    describeAttribute(kTexCoord, 2, GL_FLOAT, offsetof(Vertex, uv));

    using Kind = Renderer::Command::Kind;
    pixelsPainted_ = 0;
    for (const Renderer::Command& command : commands) {
        switch (command.kind) {
            case Kind::Triangles:
                // Where only a part of the frame is played, what lies wholly outside it would draw no pixel.
                if (command.vertexCount <= 0 || (damage_ && !reachesScissor(vertices, command))) break;
                drawTriangles(command, layout);
                // Counts the area triangle by triangle, so overlapping ones add up: the sum is
                // painting work rather than covered area.
                for (int corner = 0; corner + 3 <= command.vertexCount; corner += 3)
                    pixelsPainted_ +=
                        paintedPixels(&vertices[command.firstVertex + corner], scissors_.back(), layout, inside_);
                break;
            case Kind::PushScissor:
                scissors_.push_back(scissors_.back().intersection(command.scissor));
                applyScissor(layout);
                break;
            case Kind::PopScissor:
                // The first scissor stays, so a surplus pop cannot empty the stack that back()
                // reads.
                if (scissors_.size() > 1) scissors_.pop_back();
                applyScissor(layout);
                break;
            case Kind::BeginStencil: beginStencil(command); break;
            case Kind::UseStencil: applyStencil(); break;
            case Kind::EndStencil:
                // The depth is lowered before applyStencil runs, which then compares the bits of
                // the remaining levels or ends the test.
                stencilDepth_ = std::max(stencilDepth_ - 1, 0);
                applyStencil();
                break;
        }
    }
}

void GlDevice::cutTo(const Renderer& record, const std::vector<Rect>& boxes, const FrameLayout& layout, bool black) {
    using Kind = Renderer::Command::Kind;
    const auto& commands = record.commands();
    const auto& vertices = record.vertices();
    // In each box, the last command that paints it over whole, as the frame of the hand-drawn screens paints over
    // their backdrop: what comes before it there is hidden, and is not drawn.
    std::vector<size_t> hidden(boxes.size(), 0);
    // And the commands that shade it evenly, as a gloom over a battle, while all before them may be shaded as well
    // by darkening their colours: there they are not drawn, which spares the renderer a layer over the whole box.
    std::vector<std::vector<std::pair<size_t, float>>> shaded(boxes.size());
    std::vector<Rect> scissors{Rect({}, layout.world)}, covers;
    std::vector<Shade> shades;
    bool shadeable = true;
    int stencils = 0;
    // A box of the whole frame, worked out from its pixels, may end a rounding's hair beyond the world's edge, where
    // the quads that cover the world end: that hair hides nothing, and the box is covered still.
    constexpr float kRounding = 1e-3f;
    const auto within = [](const Rect& place, const Rect& cover) {
        return cover.minX() <= place.minX() + kRounding && cover.minY() <= place.minY() + kRounding &&
               place.maxX() <= cover.maxX() + kRounding && place.maxY() <= cover.maxY() + kRounding;
    };
    // The first pass only gathers, box by box, what covers and what shades; it follows scissors
    // and stencils as play() does. The second pass needs this complete, because a command's fate
    // depends on those after it.
    for (size_t i = 0; i < commands.size(); ++i) {
        const Renderer::Command& command = commands[i];
        if (command.kind == Kind::PushScissor) scissors.push_back(scissors.back().intersection(command.scissor));
        if (command.kind == Kind::PopScissor && scissors.size() > 1) scissors.pop_back();
        if (command.kind == Kind::BeginStencil) ++stencils;
        if (command.kind == Kind::EndStencil) stencils = std::max(stencils - 1, 0);
        // Once a command cannot take a shade, the flag stays false for the rest of the frame. The
        // exchange yields the state before this command, which is what a shade laid by it depends
        // on.
        const bool shadeableBefore = std::exchange(shadeable, shadeable && takesShade(command));
        // Inside a stencil a quad may show only in part, so it is not accepted as a cover or a
        // shade there.
        if (command.kind != Kind::Triangles || stencils > 0 ||
            static_cast<size_t>(command.firstVertex) + command.vertexCount > vertices.size())
            continue;
        covers.clear();
        addCovers(command, &vertices[command.firstVertex], scissors.back(), covers);
        for (size_t box = 0; box < boxes.size() && !covers.empty(); ++box) {
            // A single quad must contain the whole box; several that cover it between them are not
            // recognised. Later commands overwrite the entry, so the last cover wins.
            if (std::any_of(covers.begin(), covers.end(), [&](const Rect& cover) { return within(boxes[box], cover); }))
                hidden[box] = i + 1;
        }
        shades.clear();
        if (shadeableBefore) addShades(command, &vertices[command.firstVertex], scissors.back(), shades);
        for (size_t box = 0; box < boxes.size() && !shades.empty(); ++box) {
            const auto shade = std::find_if(shades.begin(), shades.end(),
                                            [&](const Shade& shade) { return within(boxes[box], shade.place); });
            // The pairs are appended in the order of the commands, and a shade that does not
            // contain the whole box is drawn as usual there.
            if (shade != shades.end()) shaded[box].emplace_back(i, shade->keeps);
        }
    }

    cutCommands_.clear();
    cutVertices_.clear();
    // The black that a frame starts from, where nothing paints over it.
    Renderer::Command& ground = cutCommands_.emplace_back();
    // Opaque blending makes the ground replace the old pixels of the damaged area, where there was
    // no clear.
    ground.blend = BlendMode::Opaque;
    for (size_t box = 0; box < boxes.size() && black; ++box) {
        // Something paints this box over whole, so ground beneath it would be lost work.
        if (hidden[box] > 0) continue;
        const Rect& place = boxes[box];
        const Vertex bottomLeft{place.origin, {}, color::kBlack};
        const Vertex bottomRight{{place.maxX(), place.minY()}, {}, color::kBlack};
        const Vertex topRight{{place.maxX(), place.maxY()}, {}, color::kBlack};
        const Vertex topLeft{{place.minX(), place.maxY()}, {}, color::kBlack};
        cutVertices_.insert(cutVertices_.end(), {bottomLeft, bottomRight, topRight, bottomLeft, topRight, topLeft});
    }
    // Set before more commands are appended, since that may move the vector's storage and leave
    // the reference dangling. With no ground the count is 0, and play() passes over the command.
    ground.vertexCount = static_cast<int>(cutVertices_.size());
    BoxIndex index(boxes, layout.world);
    // What a box keeps of the colours of the command at hand, under the shades after it there; below 0 for a shade
    // that is not drawn there.
    std::vector<float> keeps(boxes.size());
    for (size_t i = 0; i < commands.size(); ++i) {
        const Renderer::Command& command = commands[i];
        Renderer::Command& part = cutCommands_.emplace_back(command);
        // Scissor and stencil commands are copied as they are, so the nesting stays intact around
        // triangles that have been cut away.
        if (command.kind != Kind::Triangles) continue;
        for (size_t box = 0; box < boxes.size(); ++box) {
            // With shades at commands 5 and 9 that keep 0.6 and 0.5, command 3 ends at 0.3 and
            // command 7 at 0.5. Command 5 itself starts from -1 and ends at -0.5; the sign is what
            // tells that it is not drawn.
            keeps[box] = 1;
            for (const auto& [shade, keep] : shaded[box]) {
                if (shade == i) keeps[box] = -1;
                if (shade > i) keeps[box] *= keep;
            }
        }
        // The copied command still points into the record's vertices, so its range is set anew for
        // the cut list, here and after the loop.
        part.firstVertex = static_cast<int>(cutVertices_.size());
        const size_t end = std::min<size_t>(command.firstVertex + command.vertexCount, vertices.size());
        for (size_t corner = command.firstVertex; corner + 3 <= end; corner += 3) {
            const std::vector<uint32_t>& near = index.near(&vertices[corner]);
            // A triangle that lies within boxes that all draw it alike, as a drop of rain within the cells that its
            // fall reached, is drawn once whole, rather than cut into the pieces that each box holds.
            const uint32_t alike = near.empty() ? 0 : near.front();
            // The boxes must hold the triangle's whole bounds and agree on whether it is hidden
            // and on how dark it is. Otherwise drawing it whole would put it where it does not
            // belong or give it the wrong colour.
            const bool whole =
                index.holds(&vertices[corner]) && std::all_of(near.begin(), near.end(), [&](uint32_t box) {
                    return (i + 1 < hidden[box]) == (i + 1 < hidden[alike]) && keeps[box] == keeps[alike];
                });
            for (const uint32_t box : near) {
                if (i + 1 < hidden[box] || keeps[box] < 0) continue;
                const size_t from = cutVertices_.size();
                // A whole triangle goes in once, for the first box; for the others it would be
                // blended over itself.
                if (whole && box != alike) continue;
                if (whole)
                    cutVertices_.insert(cutVertices_.end(), &vertices[corner], &vertices[corner] + 3);
                else
                    cut(&vertices[corner], boxes[box], cutVertices_);
                if (keeps[box] == 1) continue;
                const auto darken = [keep = keeps[box]](uint8_t channel) {
                    return static_cast<uint8_t>(std::lround(channel * keep));
                };
                // Alpha stays, because what lies beneath is darkened by its own command. Colour
                // 100 at half alpha over 80 gives 140, and 0.6 of that is 84; darkened beforehand,
                // 60 + 48 / 2 is 84 as well.
                for (size_t at = from; at < cutVertices_.size(); ++at) {
                    Color4B& color = cutVertices_[at].color;
                    color = Color4B(darken(color.r), darken(color.g), darken(color.b), color.a);
                }
            }
        }
        part.vertexCount = static_cast<int>(cutVertices_.size()) - part.firstVertex;
    }
}

Rect GlDevice::show(const Renderer& record, const FrameLayout& layout, const std::optional<Rect>& damage,
                    const std::vector<Rect>& pieces) {
    const uint64_t drawsBefore = draws_;
    const Rect changed = showInFrame(record, layout, damage, pieces);
    // Only the draws between the two readings are added, so those that capture() makes do not
    // count as shown.
    drawsShown_ += draws_ - drawsBefore;
    return changed;
}

Rect GlDevice::showInFrame(const Renderer& record, const FrameLayout& layout, const std::optional<Rect>& damage,
                           const std::vector<Rect>& pieces) {
    if (frameKeepsPixels_) {
        // A frame of another size keeps nothing of the last.
        damage_ = std::exchange(keptSize_, layout.frame) == layout.frame ? damage : std::nullopt;
        pieces_ = pieces;
        play(record, layout);
        // Cleared again at once, so that a capture() in between draws its picture whole.
        damage_.reset();
        pieces_.clear();
        return played_;
    }
    const int width = static_cast<int>(layout.frame.width), height = static_cast<int>(layout.frame.height);
    bool whole = !damage;
    // The canvas is made at the first frame and gets new storage when the frame's size changes.
    // New storage has no defined content, so the damage is ignored and the frame drawn whole.
    if (canvasSize_ != layout.frame || canvas_ == 0) {
        whole = true;
        canvasSize_ = layout.frame;
        if (canvas_ == 0) {
            gl->GenTextures(1, &canvas_);
            gl->GenRenderbuffers(1, &canvasStencil_);
            gl->GenFramebuffers(1, &canvasTarget_);
        }
        gl->BindTexture(GL_TEXTURE_2D, canvas_);
        gl->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        setSampling(GL_NEAREST);
        gl->BindRenderbuffer(GL_RENDERBUFFER, canvasStencil_);
        gl->RenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
        gl->BindFramebuffer(GL_FRAMEBUFFER, canvasTarget_);
        gl->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, canvas_, 0);
        gl->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, canvasStencil_);
        if (gl->CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Without a picture of its own the device draws every frame whole, straight to the window.
            gl->BindFramebuffer(GL_FRAMEBUFFER, 0);
            gl->DeleteFramebuffers(1, &canvasTarget_);
            gl->DeleteRenderbuffers(1, &canvasStencil_);
            gl->DeleteTextures(1, &canvas_);
            // With the names back at 0, the next frame tries again to set up a canvas.
            canvas_ = canvasTarget_ = canvasStencil_ = 0;
            canvasSize_ = {};
            play(record, layout);
            return played_;
        }
    }
    gl->BindFramebuffer(GL_FRAMEBUFFER, canvasTarget_);
    // Damage without width means that nothing changed: the canvas is left alone and merely copied
    // to the window again.
    if (whole || damage->size.width > 0) {
        damage_ = whole ? std::nullopt : damage;
        pieces_ = pieces;
        play(record, layout);
        damage_.reset();
        pieces_.clear();
    }
    gl->BindFramebuffer(GL_FRAMEBUFFER, 0);

    // The copy: one square of the canvas over the whole frame, bottom row first as the canvas holds it.
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    // The texture coordinates run upwards together with the positions, since a drawn canvas has
    // its bottom row first, whereas uploaded pictures start with their top row.
    const Vertex corners[] = {{{0, 0}, {0, 0}}, {{w, 0}, {1, 0}}, {{0, h}, {0, 1}},
                              {{w, 0}, {1, 0}}, {{w, h}, {1, 1}}, {{0, h}, {0, 1}}};
    // play() leaves these tests and the blending switched on; the copy has to reach each pixel of
    // the window and replace it.
    gl->Disable(GL_SCISSOR_TEST);
    gl->Disable(GL_STENCIL_TEST);
    gl->Disable(GL_BLEND);
    gl->Viewport(0, 0, width, height);
    gl->UseProgram(plainProgram_);
    const float projection[] = {2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    gl->UniformMatrix4fv(gl->GetUniformLocation(plainProgram_, "u_projection"), 1, GL_FALSE, projection);
    gl->BindTexture(GL_TEXTURE_2D, canvas_);
    gl->BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    gl->BufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STREAM_DRAW);
    describeAttribute(kPosition, 2, GL_FLOAT, offsetof(Vertex, position));
    describeAttribute(kColor, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));
    describeAttribute(kTexCoord, 2, GL_FLOAT, offsetof(Vertex, uv));
    gl->DrawArrays(GL_TRIANGLES, 0, 6);
    // The copy repaints the window completely, so the whole frame is reported however small the
    // damage was.
    return Rect(0, 0, w, h);
}

std::optional<Image> GlDevice::capture(const Renderer& record, const FrameLayout& layout) {
    Image image(static_cast<int>(layout.frame.width), static_cast<int>(layout.frame.height));
    GLuint target = 0, colors = 0, stencil = 0;
    gl->GenTextures(1, &colors);
    gl->BindTexture(GL_TEXTURE_2D, colors);
    gl->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    setSampling(GL_NEAREST);
    gl->GenRenderbuffers(1, &stencil);
    gl->BindRenderbuffer(GL_RENDERBUFFER, stencil);
    gl->RenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, image.width, image.height);
    gl->GenFramebuffers(1, &target);
    gl->BindFramebuffer(GL_FRAMEBUFFER, target);
    gl->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colors, 0);
    gl->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);

    // Checked before drawing, but the result is acted on only after the clean-up, so the temporary
    // buffers are released on failure too.
    const bool complete = gl->CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        play(record, layout);
        // The pixels must be read while the temporary frame buffer is still bound.
        readFrame(image);
    }
    // show() may draw straight to the window without binding anything, so it relies on 0 being
    // bound between calls.
    gl->BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl->DeleteFramebuffers(1, &target);
    gl->DeleteRenderbuffers(1, &stencil);
    gl->DeleteTextures(1, &colors);
    if (!complete) {
        log::error("The graphics driver gives no {} by {} buffer to draw into", image.width, image.height);
        return std::nullopt;
    }
    return image;
}

std::optional<Image> GlDevice::readShown(const FrameLayout& layout) {
    // Without a lasting window and before a canvas exists, there is no earlier frame to read.
    if (!frameKeepsPixels_ && canvas_ == 0) return std::nullopt;
    Image image(static_cast<int>(layout.frame.width), static_cast<int>(layout.frame.height));
    // Reads the pixels of the last shown frame without drawing; the layout must have that frame's
    // size.
    gl->BindFramebuffer(GL_FRAMEBUFFER, frameKeepsPixels_ ? 0 : canvasTarget_);
    readFrame(image);
    gl->BindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

}  // namespace engine
