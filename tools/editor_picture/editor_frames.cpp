/*
 * Tells headless parent windows from X11 ones and remembers which frame was opened in which
 * window. Each live headless_window registers its own address, and is_headless_window looks
 * handles up in that set. createFrame makes a HeadlessPlatformFrame for a registered parent and
 * hands every other parent to the X11 factory. On success it records the parent and its CFrame, so
 * that frame_in can return that frame for the same handle. use_editor_frames_factory must run
 * before an editor opens, or no frame is recorded; only the latest frame is kept.
 */
#include "editor_picture/editor_frames.h"

#include <chrono>
#include <set>

#include "gui/platform/headless_frame.h"

namespace hv1::editor_picture {

namespace {

// The content views of the headless windows alive now (the editor thread's).
std::set<const void*>& headless_handles()
{
    // A function-local static is built on first use, so it exists before the first window
    // registers itself.
    static std::set<const void*> handles;
    return handles;
}

class headless_window final : public native_window {
public:
    // Inserting here and erasing in the destructor keep is_headless_window true exactly while the
    // window lives.
    headless_window() { headless_handles().insert(this); }
    ~headless_window() override { headless_handles().erase(this); }

    // A copy would skip the registering constructor but still erase its own address when
    // destroyed.
    headless_window(const headless_window&) = delete;
    headless_window& operator=(const headless_window&) = delete;

    bool is_visible() const override { return true; }
    // Its own address: unique while it lives, and never an X window id that
    // the X11 factory would be handed.
    void* content_view() const override { return const_cast<headless_window*>(this); }
    void center() override {}
    void begin_session() override {}
    void end_session() override {}
    // Every turn answers go_on, so the session never ends by itself; the caller ends it.
    session_answer run_session_once() override { return session_answer::go_on; }
};

} // namespace

VSTGUI::SharedPointer<VSTGUI::IPlatformFrame> editor_frames_factory::createFrame(
    VSTGUI::IPlatformFrameCallback* frame, const VSTGUI::CRect& size, void* parent, VSTGUI::PlatformType parentType,
    VSTGUI::IPlatformFrameConfig* config) const
{
    const VSTGUI::SharedPointer<VSTGUI::IPlatformFrame> made =
        is_headless_window(parent)
            ? VSTGUI::SharedPointer<VSTGUI::IPlatformFrame>(VSTGUI::makeOwned<VSTGUI::HeadlessPlatformFrame>(frame, size))
            : VSTGUI::X11::Factory::createFrame(frame, size, parent, parentType, config);
    // Only a frame that was made is recorded; a failed creation keeps the previous record.
    if (made) {
        last_parent_ = parent;
        // When the callback is no CFrame the cast gives null, and frame_in then returns null for
        // this parent.
        last_frame_ = dynamic_cast<VSTGUI::CFrame*>(frame);
    }
    return made;
}

VSTGUI::CFrame* editor_frames_factory::frame_in(void* parent) const
{
    // A null parent never matches, even while last_parent_ still holds its initial null.
    return parent != nullptr && parent == last_parent_ ? last_frame_ : nullptr;
}

const editor_frames_factory& use_editor_frames_factory()
{
    // An installed instance is reused, so the frames it has recorded stay findable.
    if (const auto* installed = dynamic_cast<const editor_frames_factory*>(&VSTGUI::getPlatformFactory()))
        return *installed;
    VSTGUI::setPlatformFactory(std::make_unique<editor_frames_factory>());
    // Reads the factory back from the platform, which now owns it, so the returned reference is
    // the installed object.
    return dynamic_cast<const editor_frames_factory&>(VSTGUI::getPlatformFactory());
}

std::shared_ptr<window> make_headless_window()
{
    // No desktop to wait for: the session's turns do not pause.
    return std::make_shared<window>(std::make_unique<headless_window>(), [](std::chrono::milliseconds) {});
}

bool is_headless_window(void* handle)
{
    return handle != nullptr && headless_handles().contains(handle);
}

} // namespace hv1::editor_picture
