/*
 * Tests the GL view wrapper on a host that uses SDL windows and a test GL context. It covers how
 * context attributes choose the surface formats, how a KTEAGLView is made and then wrapped by
 * GLViewImpl, and what the wrapper reports for sizes, scales, keyboard state, per-frame flushing
 * and ending. GLViewImplTest uses the shared GL fixture as it is. WrappedViewTest adds a 320x240
 * view wrapped in a GLViewImpl that is retained for each test. The format test depends on call
 * order: setGLContextAttrs must run before chooseSurfaceFormats, and the getters only change after
 * chooseSurfaceFormats runs.
 */
#include "kite/platform/ios/GLViewImpl.h"

#include "host/Display.h"
#include "host/TickSource.h"
#include "kite/core/AutoreleasePool.h"
#include "kite/platform/ios/KTDirectorCaller.h"
#include "kite/platform/ios/KTEAGLView.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLTestFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace kite {
namespace {

using GLViewImplTest = test::GLTestFixture;

TEST_F(GLViewImplTest, SurfaceFormatsFollowTheContextAttributesAndOnlyChangeForTheFullOnes)
{
    // With no attributes set, the defaults apply. The getters read whatever the last
    // chooseSurfaceFormats call stored.
    GLViewImpl::chooseSurfaceFormats();
    EXPECT_EQ(GLViewImpl::getPixelFormat(), kEAGLColorFormatRGB565) << "5/6/5/0/16/0 by default";
    EXPECT_EQ(GLViewImpl::getDepthFormat(), 0x81A5u);
    EXPECT_EQ(KTEAGLView::convertPixelFormat(GLViewImpl::getPixelFormat()), 0x8D62u);

    GLView::setGLContextAttrs({ 8, 8, 8, 8, 24, 8 });
    GLViewImpl::chooseSurfaceFormats();
    EXPECT_EQ(GLViewImpl::getPixelFormat(), kEAGLColorFormatRGBA8);
    EXPECT_EQ(GLViewImpl::getDepthFormat(), 0x88F0u);
    EXPECT_EQ(KTEAGLView::convertPixelFormat(GLViewImpl::getPixelFormat()), 0x8058u);

    // Only the full 8/8/8/8/24/8 set switches the formats. This set is not the full one, so the
    // formats chosen by the previous call stay, and the choice carries over between calls.
    GLView::setGLContextAttrs({ 8, 8, 8, 0, 16, 0 });
    GLViewImpl::chooseSurfaceFormats();
    EXPECT_EQ(GLViewImpl::getPixelFormat(), kEAGLColorFormatRGBA8) << "other attributes leave the formats";
    EXPECT_EQ(GLViewImpl::getDepthFormat(), 0x88F0u);
}

TEST_F(GLViewImplTest, AViewGetsTheDepthAndStencilItsFormatAsksFor)
{
    // 0x88F0 is the depth format chosen above for the full attributes. The checks below show that
    // it yields at least 24 depth bits and 8 stencil bits.
    KTEAGLView* view = KTEAGLView::viewWithFrame(Rect(0, 0, 320, 240), kEAGLColorFormatRGBA8, 0x88F0);
    ASSERT_NE(view, nullptr);
    // glGetIntegerv reads the current context, so the view's context has to be current first.
    ASSERT_TRUE(view->makeContextCurrent());
    GLint depth = 0, stencil = 0, alpha = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    EXPECT_GE(depth, 24);
    EXPECT_GE(stencil, 8);
    EXPECT_EQ(alpha, 8);
    EXPECT_EQ(view->getWidth(), 320);
    EXPECT_EQ(view->getHeight(), 240);
    EXPECT_EQ(view->surfaceSize(), Size(320, 240));
    // The pool holds a reference to the view, so clearing it lets the view go within the test.
    AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
}

TEST_F(GLViewImplTest, AViewWithoutASurfaceIsNull)
{
    // A zero width leaves no surface, so viewWithFrame returns null. Wrapping a null view also
    // returns null.
    EXPECT_EQ(KTEAGLView::viewWithFrame(Rect(0, 0, 0, 240)), nullptr);
    EXPECT_EQ(GLViewImpl::createWithEAGLView(nullptr), nullptr);
}

// A wrapped 320x240 view.
class WrappedViewTest : public GLViewImplTest {
protected:
    void SetUp() override
    {
        GLViewImplTest::SetUp();
        view = KTEAGLView::viewWithFrame(Rect(0, 0, 320, 240), kEAGLColorFormatRGBA8, 0x88F0);
        ASSERT_NE(view, nullptr);
        glView = GLViewImpl::createWithEAGLView(view);
        ASSERT_NE(glView, nullptr);
        // The test keeps its own reference, so TearDown can release it before the pool is cleared.
        glView->retain();
    }
    void TearDown() override
    {
        // This is null when a test, such as the end test, has already handed over its reference.
        if (glView)
            glView->release();
        AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    }

    KTEAGLView* view = nullptr;
    GLViewImpl* glView = nullptr;
};

TEST_F(WrappedViewTest, FrameAndDesignSizeAreTheViewsPixelsUntilADesignIsSet)
{
    EXPECT_EQ(glView->getFrameSize(), Size(320, 240));
    EXPECT_EQ(glView->getDesignResolutionSize(), Size(320, 240));
    EXPECT_EQ(glView->getResolutionPolicy(), ResolutionPolicy::UNKNOWN);
    EXPECT_EQ(glView->getScaleX(), 1.0f);
    EXPECT_EQ(glView->getScaleY(), 1.0f);
    EXPECT_TRUE(glView->isOpenGLReady());
    EXPECT_EQ(glView->getEAGLView(), view);
    EXPECT_EQ(view->getReferenceCount(), 2u) << "the pool's and the GL view's";
}

TEST_F(WrappedViewTest, TheContentScaleSetsBothScalesAndOnlyExactlyTwoIsRetina)
{
    // The wrapper's scale is set on both axes, while the wrapped view keeps its own factor of 1.0.
    EXPECT_TRUE(glView->setContentScaleFactor(1.5f));
    EXPECT_EQ(glView->getScaleX(), 1.5f);
    EXPECT_EQ(glView->getScaleY(), 1.5f);
    EXPECT_EQ(glView->getContentScaleFactor(), 1.0f) << "the view's own scale is unchanged";
    EXPECT_FALSE(glView->isRetinaDisplay());

    // Retina means a view scale of exactly 2.0, so 2.0001 is not retina. Width and height are
    // pixels: 320*2=640 and 240*2=480.
    view->setContentScaleFactor(2.0f);
    EXPECT_TRUE(glView->isRetinaDisplay());
    EXPECT_EQ(view->getWidth(), 640);
    EXPECT_EQ(view->getHeight(), 480);
    view->setContentScaleFactor(2.0001f);
    EXPECT_FALSE(glView->isRetinaDisplay());
}

TEST_F(WrappedViewTest, EachFrameOnAnOffscreenSurfaceEndsItsGLWork)
{
    // The offscreen surface's swap presents nothing and ends nothing: the view flushes every frame
    // itself, or the driver would queue the frames' drawing without end.
    ASSERT_TRUE(view->context()->isHeadless());
    // Counts the GL calls made from this point on.
    test::GLCallCounter calls;
    for (int frame = 0; frame < 3; ++frame)
        glView->swapBuffers();
    EXPECT_EQ(calls.count("glFlush"), 3);
}

TEST_F(WrappedViewTest, TheKeyboardStateMakesTheViewTakeAndGiveBackTheKeyboard)
{
    EXPECT_FALSE(view->canBecomeFirstResponder());
    glView->setIMEKeyboardState(true);
    EXPECT_TRUE(view->isFirstResponder());
    EXPECT_TRUE(SDL_IsTextInputActive());
    glView->setIMEKeyboardState(false);
    EXPECT_FALSE(view->isFirstResponder());
    EXPECT_FALSE(view->canBecomeFirstResponder());
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(WrappedViewTest, EndStopsTheFrameDriverHidesTheViewAndReleasesOnce)
{
    // The frame driver runs and the window is shown, so the checks can see end stop the driver and
    // hide the window.
    KTDirectorCaller::sharedDirectorCaller()->startMainLoop();
    SDL_ShowWindow(view->context()->window());
    // Taken before end, so the checks can show that end drops exactly one reference.
    const uint32_t references = glView->getReferenceCount();

    glView->end();
    // Kept only to read its count. glView is null from here, so TearDown releases nothing.
    GLViewImpl* ended = glView;
    glView = nullptr; // end took this test's reference
    EXPECT_EQ(host::TickSource::scheduledCount(), 0u);
    EXPECT_FALSE(KTDirectorCaller::sharedDirectorCaller()->isRunning());
    EXPECT_TRUE(SDL_GetWindowFlags(view->context()->window()) & SDL_WINDOW_HIDDEN);
    EXPECT_EQ(ended->getReferenceCount(), references - 1);
}

} // namespace
} // namespace kite
