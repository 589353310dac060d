#include "shared/linux/alert_presenter.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "shared/linux/desktop.h"
#include "shared/log.h"

namespace hv1 {

namespace {

// A modal dialog of our own on the desktop. Without one there is nobody to
// ask: the alert goes to the log and counts as answered with the default
// button.
class default_presenter final : public alert_presenter {
public:
    bool present(void*, const std::string& title, const std::string& message, const std::string& default_button,
                 const std::string& alternate_button) override
    {
        if (const auto answer = run_desktop_dialog({title, message, default_button, alternate_button, std::nullopt}))
            return answer->accepted;
        log("Alert: {0}: {1}", one_line(title), one_line(message));
        return true;
    }

private:
    static std::string one_line(std::string text)
    {
        std::ranges::replace_if(text, [](char c) { return c == '\n' || c == '\r'; }, ' ');
        return text;
    }
};

struct presenter_slot {
    std::mutex mutex;
    std::shared_ptr<alert_presenter> installed;
};

presenter_slot& slot()
{
    static presenter_slot instance;
    return instance;
}

} // namespace

void set_alert_presenter(std::shared_ptr<alert_presenter> presenter)
{
    auto& current = slot();
    const std::lock_guard lock(current.mutex);
    current.installed = std::move(presenter);
}

std::shared_ptr<alert_presenter> current_alert_presenter()
{
    {
        auto& current = slot();
        const std::lock_guard lock(current.mutex);
        if (current.installed)
            return current.installed;
    }
    static const auto fallback = std::make_shared<default_presenter>();
    return fallback;
}

} // namespace hv1
