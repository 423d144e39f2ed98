// Drawing over SDL_Renderer: textured and solid quads in design space, batched per texture
// and sent through SDL_RenderGeometry, so any affine transform, tint and opacity share one path.
// A frame is first recorded, then compared with the one before: only the output rectangles
// whose quads changed are drawn again (and presented), the rest of the output is kept.
// On SDL's software renderer a scaled picture is stretched once into a texture of the size
// drawn and copied from there, whole or in part, as long as it keeps that size.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Types.h"

namespace engine {

// Where the design area sits in an output of w x h: scaled evenly to the largest size that
// fits, centred, the rest left as bars (letterbox), so a resized window keeps the game's
// proportions. `scale` is output units per design unit.
struct Letterbox {
    float scale = 1;
    float x = 0;  // left edge of the design area in the output
    float y = 0;  // top edge
};
Letterbox fitLetterbox(Size design, float w, float h);

class Texture2D;
struct DrawRange;

class Renderer {
  public:
    // The design area (480 x 800) is letterboxed in the output.
    Renderer(SDL_Renderer* sdl, Size designSize);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return sdl_; }
    Size getDesignSize() const { return design_; }
    // Output pixels per design unit on each axis (updated by beginFrame).
    float pixelScaleX() const { return sx_; }
    float pixelScaleY() const { return sy_; }
    void updateOutputSize();

    // Off: every frame is drawn whole (for outputs that do not keep their pixels between
    // frames, such as a GPU renderer's swapped back buffers). On by default.
    void setPartialRedraw(bool on) { partial_ = on; }
    // The next frame is drawn whole (the output lost its pixels).
    void invalidate() { whole_ = true; }
    // Pictures stretched ahead (see above): on by default for SDL's software renderer, where
    // stretching costs far more than copying; a GPU stretches for free.
    void setPrescaling(bool on);
    // After the next frame, drops the stretched copies it did not record (a screen went away).
    void trimPrescaled();
    // Pictures found opaque (every texel of the part drawn) and drawn at full opacity 1:1 are
    // copied without blending, which gives the same pixels at a third of the cost. On with
    // prescaling; off blends every picture (for comparing the two).
    void setOpaqueCopies(bool on) { opaqueCopies_ = on; }
    // The output's pixel format (SDL_PIXELFORMAT_*): what is copied without blending is kept
    // in it, so that SDL copies it as plain memory instead of converting each pixel.
    void setOutputFormat(Uint32 format);
    // Each quad drawn only where nothing over it paints every pixel (an opaque copy, a
    // composite, an opaque solid rectangle). On by default; off draws each quad in all of a
    // changed rectangle (for comparing the two).
    void setOcclusion(bool on) { occlusion_ = on; }

    void beginFrame(Color4B clear);
    // Draws what differs from the last frame and answers the output rectangles drawn, in
    // pixels; empty when the frame equals the last one. Presenting is the caller's business.
    const std::vector<SDL_Rect>& endFrame();

    // Corners in design (world) space in the order bottom-left, bottom-right, top-right,
    // top-left; uv the matching texture coordinates (0..1) for the same corners. A null
    // texture draws the colour.
    void drawQuad(const Texture2D* texture, const Vec2 corners[4], const Vec2 uv[4], Color4B color);
    void drawSolidQuad(const Vec2 corners[4], Color4B color);
    // Axis-aligned clip in design space, nested by intersection.
    void pushClip(const Rect& worldRect);
    void popClip();

    // Retained drawing: a node's walk records the range of quads and clips its subtree adds
    // (recordStart/End around it); the next frame, a subtree that did not change and is drawn
    // with the same inputs appends that range again instead of being walked (replay: false
    // when it cannot, and the subtree is walked). What is appended is the quads as recorded,
    // before drawing changed any (stretched copies, opaque copies, composites), their clips
    // renumbered and the first one's key chained to the quad before it.
    DrawRange recordStart() const;
    void recordEnd(DrawRange& range) const;
    // Appends `range` of the last frame (lastFrame()) and answers where it now lies in it.
    bool replay(DrawRange& range);
    // The last frame finished, whose recording replays copy from (0: none to copy from).
    std::uint64_t lastFrame() const { return recordedFrame_; }
    // On: every subtree is walked, and the walk leaves the nodes' records and marks as they
    // are (to compare a replayed frame with a walk of the same tree).
    void setWalkOnly(bool on) { walkOnly_ = on; }
    bool walkOnly() const { return walkOnly_; }
    // Per quad of the last frame as recorded, a hash of everything it holds (clip rectangle
    // and number included): a replayed frame must give the same as a walk of the same tree.
    std::vector<std::uint64_t> recordedFingerprints() const {
        return fingerprints(recorded_, recordedClips_);
    }
    // The same of this frame's quads so far; and the recording started over (the frame's
    // walk made again, as the check that replays change nothing does; the replays counted
    // stay those of the first walk).
    std::vector<std::uint64_t> frameFingerprints() const {
        return fingerprints(quads_, clipRects_);
    }
    void restartFrame();
    // Quads of the last frame appended from the frame before rather than walked.
    int replayedLastFrame() const { return replayedLast_; }

    // Figures of the last frame, for benchmarks: SDL_RenderGeometry calls, quads drawn
    // again, quads recorded and the share of the output drawn again (0..1).
    int batchesLastFrame() const { return batchesLast_; }
    int quadsDrawnLastFrame() const { return quadsDrawnLast_; }
    int quadsLastFrame() const { return static_cast<int>(previous_.size()); }
    double redrawnShareLastFrame() const { return redrawnShare_; }
    // Stretched copies kept, and how many were made in the last frame.
    int prescaledCount() const { return static_cast<int>(prescaled_.size()); }
    int prescaledMadeLastFrame() const { return prescaledMade_; }
    // Quads of the last frame copied without blending, and those drawn in parts (their
    // opaque parts copied, the rest blended).
    int opaqueCopiesLastFrame() const { return opaqueLast_; }
    int partedLastFrame() const { return partedLast_; }
    // See-through pictures of the last frame drawn from a copy of what they and all under them
    // left on the output, and how many such copies are kept.
    int compositedLastFrame() const { return compositedLast_; }
    int compositeCount() const { return static_cast<int>(composites_.size()); }
    // Output pixels the last frame wrote, each layer counted (the clear colour included).
    long long pixelsWrittenLastFrame() const { return writtenLast_; }

  private:
    // A rectangle of a picture drawn 1:1 (texels from the picture's top-left), drawn on its own.
    struct Part {
        SDL_Rect r;
        bool opaque;  // copied from the picture's copy in the output's format
    };
    // What the probe found of a picture drawn 1:1 (a stretched copy, a part of a texture):
    // wholly opaque, or mostly (drawn in parts); and its copy in the output's format, which
    // its opaque texels are copied from (null: none).
    struct Solid {
        bool probed = false;
        bool opaque = false;
        std::vector<Part> parts;
        SDL_Texture* twin = nullptr;
        long long twinPixels = 0;
    };
    struct Quad {
        SDL_Texture* texture;
        SDL_Vertex v[4];
        int clip;         // index into clipRects_, -1 when not clipped
        SDL_Rect bounds;  // output pixels the quad may touch
        std::uint64_t key;
        std::uint64_t content;  // the key without the quad drawn before it
        // A scaled, axis-aligned picture: its stretched copy's key (0: drawn as it is) and
        // the output rectangle it fills exactly.
        std::uint64_t stretchKey;
        SDL_Rect fill;
        // A picture drawn 1:1, upright, unflipped, at full opacity: the texels it copies and
        // their key for the opacity probe (0: none of this).
        std::uint64_t opaqueKey;
        SDL_Rect src;
        bool opaque;  // copied without blending
        // Drawn in parts (null: whole): the opaque ones copied from the twin, the others
        // blended from the texture's src.
        const std::vector<Part>* parts;
        SDL_Texture* twin;
        // A see-through picture drawn 1:1: the key of it and of every quad under it (0: none).
        std::uint64_t underKey;
    };
    // What a see-through picture and everything under it leave in its rectangle, copied from
    // the output once the same stack is drawn a second time (null until then).
    struct Composite {
        SDL_Texture* texture;
        std::uint64_t used;  // the last frame that drew it
        long long pixels;
    };
    struct Prescaled {
        SDL_Texture* texture;
        std::uint64_t frame;   // the last frame that recorded it
        std::uint64_t frames;  // how many frames recorded it
        long long pixels;
        std::uint64_t made;  // the frame that made it
        Solid solid;
    };
    // What is known of a part of a texture drawn 1:1, probed once it is drawn again.
    struct Opacity {
        std::uint64_t frame;  // the first frame that drew it
        std::uint64_t used;   // the last frame that drew it
        Solid solid;
    };

    SDL_FPoint toScreen(Vec2 p) const;
    // What recording depends on beyond the nodes: a replay needs it the same.
    struct Mapping {
        float sx, sy, ox, oy;
        int outW, outH;
        bool prescale;
        bool operator==(const Mapping&) const = default;
    };
    static std::vector<std::uint64_t> fingerprints(const std::vector<Quad>& quads,
                                                   const std::vector<SDL_Rect>& clips);
    Mapping mapping() const { return {sx_, sy_, ox_, oy_, outW_, outH_, prescale_}; }
    void findDamage();
    void drawDamage();
    void flushBatch();
    void usePrescaled();
    SDL_Texture* makePrescaled(const Quad& q);
    void markOpaque();
    // Whether r meets a rectangle this frame redraws.
    bool inDamage(const SDL_Rect& r) const;
    // What of d each quad shows, from the top (shown_, pieces_), and what none paints
    // (uncovered_).
    void findShown(const SDL_Rect& d);
    // One search from the top within needed_; false when needed_ had to grow.
    bool showIn(const SDL_Rect& d);
    // The rectangle an upright quad on whole pixels fills, its texels 1:1 or a colour: it
    // paints nothing beyond it (others may reach a pixel past their corners).
    static bool filled(const Quad& q, SDL_Rect& r);
    // The output pixels q may change: its exact rectangle when it fills one, else its bounds.
    static SDL_Rect touched(const Quad& q);
    // Takes e out of uncovered_.
    void cut(const SDL_Rect& e);
    // e taken out of the disjoint rectangles of from; r added to those of region.
    static void subtract(std::vector<SDL_Rect>& from, const SDL_Rect& e,
                         std::vector<SDL_Rect>& scratch);
    void join(std::vector<SDL_Rect>& region, const SDL_Rect& r);
    // Probes the texels src of texture; when they are wholly or mostly opaque, makes their
    // copy in the output's format.
    void probe(Solid& solid, SDL_Texture* texture, const SDL_Rect& src);
    // Reads the current render target's w x h pixels into readBack_ (ARGB).
    bool readTarget(int w, int h);
    void dropTwin(Solid& solid);
    void dropOpacity();
    // Texture coordinates of q's corners over a picture of exactly q.fill's size.
    static void fitTexCoords(Quad& q);
    // Draws q as it is recorded (q.opaque: copied) or in parts, from what solid found.
    void useSolid(Quad& q, const Solid& solid);
    void drawParts(const Quad& q, const SDL_Rect& clip);
    void markComposites();
    void capture(const Quad& q);
    // Whether a composite of r's size stays within the budget.
    bool compositeFits(const SDL_Rect& r) const;
    void dropComposites(std::uint64_t usedSince);
    // Every stretched copy, probe, output-format copy and composite.
    void dropCopies();
    static std::vector<Part> partsOf(const Uint32* argb, int w, int h);
    void dropPrescaled(std::uint64_t usedSince);

    SDL_Renderer* sdl_;
    Size design_;
    float sx_ = 1;
    float sy_ = 1;
    float ox_ = 0;
    float oy_ = 0;
    int outW_ = 0;
    int outH_ = 0;
    bool partial_ = true;
    bool whole_ = true;
    Color4B clear_{0, 0, 0, 255};
    Color4B previousClear_{0, 0, 0, 255};
    int previousW_ = 0;
    int previousH_ = 0;

    std::vector<Quad> quads_;  // this frame, as recorded
    // The last frame finished (endFrame), as recorded: what replays copy from.
    std::vector<Quad> recorded_;
    std::vector<SDL_Rect> recordedClips_;
    std::uint64_t recordedFrame_ = 0;  // 0: nothing to replay
    Mapping recordedMapping_{};
    std::uint64_t frameId_ = 0;  // unique among all renderers
    bool walkOnly_ = false;
    int replayed_ = 0;
    int replayedLast_ = 0;
    std::vector<Quad> previous_;  // the frame on the output
    // The keys of the last recorded frame with their quads' places, sorted (findDamage).
    std::vector<std::pair<std::uint64_t, int>> sortedKeys_;
    std::vector<SDL_Rect> clipRects_;
    std::vector<int> clipStack_;
    std::uint64_t lastContent_ = 0;
    std::vector<SDL_Rect> damage_;

    SDL_Texture* batchTexture_ = nullptr;
    bool batchOpaque_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    int batches_ = 0;
    int batchesLast_ = 0;
    int quadsDrawnLast_ = 0;
    double redrawnShare_ = 0;

    bool prescale_ = false;
    bool trim_ = false;
    std::unordered_map<std::uint64_t, Prescaled> prescaled_;
    bool opaqueCopies_ = true;
    Uint32 outFormat_ = SDL_PIXELFORMAT_ARGB8888;
    int opaqueLast_ = 0;
    int partedLast_ = 0;
    std::unordered_map<std::uint64_t, Opacity> opacity_;
    std::vector<std::uint64_t> twinned_;  // keys of opacity_ that hold a twin
    std::unordered_map<std::uint64_t, Composite> composites_;
    long long compositePixels_ = 0;
    bool trimComposites_ = false;
    int compositedLast_ = 0;
    std::vector<Uint32> readBack_;
    long long prescaledPixels_ = 0;
    std::uint64_t frame_ = 0;
    int prescaledMade_ = 0;

    // A quad as a changed rectangle shows it: drawn in pieces_[first, end), from its
    // composite (null: as recorded), captured after it is drawn.
    struct Shown {
        std::size_t quad;
        int first;
        int end;
        SDL_Texture* composite;
        bool capture;
        SDL_Rect reach;  // what it may paint in the changed rectangle
    };
    std::vector<Shown> shown_;
    std::vector<SDL_Rect> pieces_;
    std::vector<SDL_Rect> uncovered_;
    std::vector<SDL_Rect> scratch_;
    // The rectangles where quads changed, before joining (findDamage), and those of them in
    // the changed rectangle being drawn, disjoint.
    std::vector<SDL_Rect> changed_;
    std::vector<SDL_Rect> needed_;
    std::vector<SDL_Rect> joined_;
    bool occlusion_ = true;
    long long writtenLast_ = 0;
};

}  // namespace engine
