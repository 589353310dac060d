// The shell linked into the test (no dlopen), so that a test can reach an
// instance's component the way the editor does and change a parameter inside
// the plug-in in the middle of a render action: after the host values have
// been copied, before the editor request is served. What the render then
// writes back to the host is what an editor session would write.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "ofx_fixtures.h"
#include "ofx_instances.h"
#include "ofx_shell_state.h"
#include "shared/cparameter_typed.h"
#include "shared/icomponent.h"
#include "shared/iparameter.h"
#include "testing/hosts/common/syslog_capture.h"
#include "testing/hosts/ofx/test_host.h"

extern "C" int OfxGetNumberOfPlugins(void);
extern "C" OfxPlugin* OfxGetPlugin(int nth);

namespace hv1::test::ofx {
namespace {

std::shared_ptr<icomponent_v1> component_of(test_instance& instance)
{
    const auto entry = instance_map().find(token_of_instance_data(instance.instance_data()));
    return entry ? entry->component : nullptr;
}

// Sets a continuous parameter of the component as the editor (from_host
// false) or as the host (true) would.
void set_inside(icomponent_v1& component, const std::string& name, float value, bool from_host)
{
    const auto parameter = std::dynamic_pointer_cast<cparameter_continuous_v1>(component.get_parameter(name));
    ASSERT_NE(parameter, nullptr) << name;
    parameter->set_value(value, from_host);
}

// While it lives, the property suite the shell uses runs `hook` once, right
// after it has handed out an "OfxPropInstanceData": between an action's read
// of its instance data and its first use of it.
class instance_data_read_hook {
public:
    explicit instance_data_read_hook(std::function<void()> hook)
    {
        hook_ = std::move(hook);
        original_ = gHostSuites.property;
        patched_ = *original_;
        patched_.propGetPointer = &get_pointer;
        gHostSuites.property = &patched_;
    }
    ~instance_data_read_hook()
    {
        gHostSuites.property = original_;
        hook_ = {};
    }
    instance_data_read_hook(const instance_data_read_hook&) = delete;
    instance_data_read_hook& operator=(const instance_data_read_hook&) = delete;

private:
    static OfxStatus get_pointer(OfxPropertySetHandle set, const char* name, int index, void** value)
    {
        const OfxStatus status = original_->propGetPointer(set, name, index, value);
        if (name != nullptr && std::strcmp(name, kOfxPropInstanceData) == 0 && hook_)
            std::exchange(hook_, {})();
        return status;
    }

    static inline const OfxPropertySuiteV1* original_ = nullptr;
    static inline OfxPropertySuiteV1 patched_{};
    static inline std::function<void()> hook_;
};

class OfxShellInProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.start();
        instance = host.create_instance();
        ASSERT_EQ(instance->create_status(), kOfxStatOK);
        component = component_of(*instance);
        ASSERT_NE(component, nullptr);
        // "Sky Strength" is animated, "Master Hue" is not.
        instance->set_key("Sky Strength", 0, 0);
        instance->set_key("Sky Strength", 10, 100);
        instance->set_value("Master Hue", 30);
        syslog_capture::clear();
    }

    // Renders at `time`; while the images are fetched the two parameters are
    // changed inside the component.
    void render_changing(double time, bool from_host, bool open_gui)
    {
        bool changed = false;
        instance->effect().set_fetch_hook([&](const std::string&) {
            if (changed)
                return;
            changed = true;
            set_inside(*component, "Sky Strength", 42, from_host);
            set_inside(*component, "Master Hue", 77, from_host);
        });
        if (open_gui) {
            ASSERT_EQ(instance->press_open_gui(time), kOfxStatOK);
        }
        frame source(bit_depth::u8, {0, 0, 2, 2});
        frame output(bit_depth::u8, {0, 0, 2, 2});
        ASSERT_EQ(instance->render(source, output, time), kOfxStatOK);
        instance->effect().set_fetch_hook({});
    }

    test_host host{plugin_entries{&OfxGetNumberOfPlugins, &OfxGetPlugin}};
    std::unique_ptr<test_instance> instance;
    std::shared_ptr<icomponent_v1> component;
};

TEST_F(OfxShellInProcess, ChangesInsideThePluginAreKeyedWhereTheHostAnimates)
{
    render_changing(7.0, false, true);

    const auto sky = instance->param("Sky Strength").writes();
    ASSERT_EQ(sky.size(), 1u);
    EXPECT_TRUE(sky[0].at_time);
    EXPECT_EQ(sky[0].time, 7.0);
    EXPECT_EQ(sky[0].value.numbers[0], 42.0);
    EXPECT_EQ(instance->key_count("Sky Strength"), 3u);
    EXPECT_EQ(instance->value("Sky Strength", 7.0), 42.0);
    EXPECT_EQ(instance->value("Sky Strength", 10.0), 100.0);

    const auto hue = instance->param("Master Hue").writes();
    ASSERT_EQ(hue.size(), 1u);
    EXPECT_FALSE(hue[0].at_time);
    EXPECT_EQ(hue[0].value.numbers[0], 77.0);
    EXPECT_EQ(instance->key_count("Master Hue"), 0u);

    EXPECT_EQ(syslog_capture::count("Setting keypoint, because parameter has keypoints activated!"), 1u);

    // The stored state holds the changed values.
    const auto blob = decode_base64(instance->stored_state());
    ASSERT_EQ(blob.size(), 1592u);
    bool found_sky = false;
    bool found_hue = false;
    for (std::size_t i = 0; i < 33; ++i) {
        const state_record record = read_state_record(blob, i);
        if (record.id == hv1::uid("Sky Strength"))
            found_sky = record.value.value.f == 42.0f;
        if (record.id == hv1::uid("Master Hue"))
            found_hue = record.value.value.f == 77.0f;
    }
    EXPECT_TRUE(found_sky);
    EXPECT_TRUE(found_hue);
    // Nothing else was written.
    for (param_object* p : instance->effect().params().all())
        if (p->name() != "Sky Strength" && p->name() != "Master Hue" && p->name() != state_param) {
            EXPECT_TRUE(p->writes().empty()) << p->name();
        }
}

TEST_F(OfxShellInProcess, ValuesFromTheHostAreNeverWrittenBack)
{
    render_changing(7.0, true, true);
    EXPECT_TRUE(instance->param("Sky Strength").writes().empty());
    EXPECT_TRUE(instance->param("Master Hue").writes().empty());
    EXPECT_EQ(instance->key_count("Sky Strength"), 2u);
    EXPECT_FALSE(syslog_capture::contains("Setting keypoint, because parameter has keypoints activated!"));
}

TEST_F(OfxShellInProcess, WithoutAnEditorRequestTheRenderWritesNothing)
{
    render_changing(7.0, false, false);
    EXPECT_TRUE(instance->param("Sky Strength").writes().empty());
    EXPECT_TRUE(instance->param("Master Hue").writes().empty());
    EXPECT_EQ(instance->stored_state(), "");
}

// The host destroys an instance on another thread just as one of its actions
// has read the instance data: the action finds no instance and reads nothing
// that the destruction released.
TEST_F(OfxShellInProcess, AnActionStartingAsItsInstanceIsDestroyedFindsNothing)
{
    struct racing_action {
        const char* name;
        std::function<OfxStatus(test_instance&)> run;
        OfxStatus status;
    };
    const racing_action actions[] = {
        {"render",
         [](test_instance& racing) {
             frame source(bit_depth::u8, {0, 0, 2, 2});
             frame output(bit_depth::u8, {0, 0, 2, 2});
             return racing.render(source, output);
         },
         kOfxStatFailed},
        {"Open GUI pressed", [](test_instance& racing) { return racing.press_open_gui(); }, kOfxStatOK},
    };
    for (const auto& action : actions) {
        SCOPED_TRACE(action.name);
        syslog_capture::clear();
        auto racing = host.create_instance();
        ASSERT_EQ(racing->create_status(), kOfxStatOK);
        const std::uint64_t token = token_of_instance_data(racing->instance_data());
        std::weak_ptr<icomponent_v1> racing_component = component_of(*racing);
        ASSERT_FALSE(racing_component.expired());

        OfxStatus status = kOfxStatErrUnknown;
        {
            const instance_data_read_hook destroy_now([&racing] {
                std::thread([&racing] { EXPECT_EQ(racing->destroy(), kOfxStatOK); }).join();
            });
            status = action.run(*racing);
        }
        EXPECT_EQ(status, action.status);
        EXPECT_TRUE(racing_component.expired());
        EXPECT_FALSE(instance_map().find(token).has_value());
        EXPECT_FALSE(syslog_capture::contains("Open GUI requested!"));
        if (action.status == kOfxStatFailed) {
            EXPECT_TRUE(syslog_capture::contains("Component not found! Token was " + std::to_string(token)));
        }
    }
    // The fixture's instance is untouched.
    frame source(bit_depth::u8, {0, 0, 2, 2});
    frame output(bit_depth::u8, {0, 0, 2, 2});
    EXPECT_EQ(instance->render(source, output), kOfxStatOK);
}

} // namespace
} // namespace hv1::test::ofx
