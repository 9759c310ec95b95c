// What the loading bar draws, not only the number it holds: the fill must cover the
// share of the bar that the progress says.
#include "GameFixture.h"
#include "engine/core/Application.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "startup/LoadingCanvas.h"

using game::LoadingCanvas;

namespace {

class LoadingBar : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Screen::SetSize(1080, 1920);
        LoadingCanvas::History().clear();
        world_->Scenes().LoadSceneNow(game::kFirstSceneName);
        Frames(1); // laid out; the start-up routines move the bar from here on
    }
    // The drawn fill's width over the bar's, from the geometry the canvas would draw.
    float DrawnShare() {
        LoadingCanvas* canvas = LoadingCanvas::Instance();
        engine::ui::UIMesh mesh;
        canvas->fill->Populate(mesh, 1.0f);
        if (mesh.vertices.empty()) return 0.0f;
        float lo = mesh.vertices[0].x, hi = lo;
        for (const engine::Vertex2D& v : mesh.vertices) {
            lo = std::min(lo, v.x);
            hi = std::max(hi, v.x);
        }
        return (hi - lo) / canvas->fill->Rect()->GetRect().width;
    }
};

TEST_F(LoadingBar, TheDrawnFillShowsTheProgress) {
    ASSERT_NE(LoadingCanvas::Instance(), nullptr);
    for (const float progress : {0.0f, 0.1f, 0.6f, 0.995f}) {
        LoadingCanvas::SetProgress(progress);
        const float want = progress > 0.99f ? 1.0f : progress;
        EXPECT_NEAR(DrawnShare(), want, 0.01f) << "at " << progress;
    }
}

} // namespace
