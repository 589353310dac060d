/*
 * Tests of the OpenFX adapter between a component and the host: how it describes itself, which
 * parameter changes it queues for the host, and how it passes events on. Each test builds a
 * listening component and an adapter around it, initializes the component with the adapter, and
 * drains the adapter's dirty-parameter queue with pop_dirty_param until it returns -1. Changes set
 * with false are queued by index, while values set with true only mark the component dirty. The
 * last tests cover an adapter kept after its fixture is gone and adding and popping from two
 * threads.
 */
#include "ofx_host_interface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "shared/fixtures.h"

namespace hv1 {
namespace {

// The framework's test component ("Gain", "Steps", "Bypass", "Tint"), also
// recording every event that reaches it.
class listening_component : public test::test_component {
public:
    // Records only the event's type and does not call the base, so tests compare the sequence of
    // types that arrived.
    void notify(event e) override { received.push_back(e.type); }
    std::vector<event_type> received;
};

struct adapter_fixture {
    adapter_fixture()
        : component(std::make_shared<listening_component>()), host(std::make_shared<ofx_host_interface>(component))
    {
        component->initialize(host);
        // Initializing with the adapter can itself deliver events; clearing here keeps them out of
        // each test's expected list.
        component->received.clear();
    }

    std::vector<int> drain()
    {
        std::vector<int> popped;
        // -1 is the empty signal, so the result holds indices in the order they were popped.
        for (int i = host->pop_dirty_param(); i != -1; i = host->pop_dirty_param())
            popped.push_back(i);
        return popped;
    }

    std::shared_ptr<listening_component> component;
    std::shared_ptr<ofx_host_interface> host;
};

TEST(OfxHostInterface, DescribesItselfAsTheOpenFxHost)
{
    adapter_fixture f;
    EXPECT_EQ(f.host->get_type(), 6u);
    EXPECT_EQ(f.host->get_vendor(), "OFX");
    EXPECT_EQ(f.host->get_name(), "OFX Host");
    const version_info version = f.host->get_version();
    EXPECT_EQ(version.major + version.minor + version.patch + version.build, 0u);
    int marker = 0;
    void* window = &marker;
    // Without a host window the call returns false and leaves the caller's pointer as it was,
    // still &marker.
    EXPECT_FALSE(f.host->get_host_window(&window));
    EXPECT_EQ(window, &marker);
    EXPECT_FALSE(f.host->get_host_window(nullptr));
}

TEST(OfxHostInterface, ChangesInsideThePluginArePoppedOnceEachSmallestFirst)
{
    adapter_fixture f;
    EXPECT_EQ(f.host->pop_dirty_param(), -1);
    f.component->typed<cparameter_color_v1>("Tint").set_value(param_argb{1, 0, 0, 0}, false);
    f.component->typed<cparameter_integral_v1>("Steps").set_value(2, false);
    f.component->typed<cparameter_integral_v1>("Steps").set_value(3, false);
    f.component->set_gain(0.5f);
    // The changes came as Tint, Steps twice, then Gain, yet pop as 0, 1, 3: the repeated Steps
    // change is queued once and indices come out smallest first.
    EXPECT_EQ(f.drain(), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(f.host->pop_dirty_param(), -1);
}

TEST(OfxHostInterface, ValuesFromTheHostMarkTheComponentButNotTheDirtySet)
{
    adapter_fixture f;
    // A value set with true marks the component dirty but queues nothing for the host to pop.
    f.component->typed<cparameter_continuous_v1>("Gain").set_value(0.25f, true);
    EXPECT_TRUE(f.host->component_is_dirty());
    EXPECT_TRUE(f.drain().empty());
}

TEST(OfxHostInterface, EveryEventReachesTheComponent)
{
    adapter_fixture f;
    // One that names a parameter, one that names none, and others.
    f.host->notify(test::make_event(event_param_changed, uid("Steps")));
    f.host->notify(test::make_event(event_param_changed, uid("No Such Parameter")));
    f.host->notify(test::make_event(event_render_requested));
    f.host->notify(test::make_event(event_render_setup));
    EXPECT_EQ(f.component->received,
              (std::vector<event_type>{event_param_changed, event_param_changed, event_render_requested,
                                       event_render_setup}));
    // Only the event naming Steps queued an index; the unknown name queued nothing, though all
    // four events still reached the component in order.
    EXPECT_EQ(f.drain(), (std::vector<int>{1}));
    // Event 5 through the adapter clears the dirty flag that 3 and 8 set.
    EXPECT_FALSE(f.host->component_is_dirty());
}

TEST(OfxHostInterface, AdapterOutlivingItsComponentIgnoresChanges)
{
    std::shared_ptr<ofx_host_interface> host;
    {
        adapter_fixture f;
        host = f.host;
    }
    // Only the adapter survives the block; a change event through it then queues nothing.
    host->notify(test::make_event(event_param_changed, uid("Gain")));
    EXPECT_EQ(host->pop_dirty_param(), -1);
}

// The editor adds on its thread while a render drains on another.
TEST(OfxHostInterface, DirtySetIsSafeAcrossThreads)
{
    adapter_fixture f;
    std::atomic<bool> done{false};
    std::vector<int> popped;
    // popped is touched only by this thread until join, and by the main thread only after it.
    std::thread drainer([&] {
        while (!done.load())
            if (const int i = f.host->pop_dirty_param(); i != -1)
                popped.push_back(i);
    });
    for (int round = 0; round < 2000; ++round)
        f.host->notify(test::make_event(event_param_changed, uid(round % 2 == 0 ? "Gain" : "Tint")));
    done.store(true);
    drainer.join();
    // Whatever the drainer missed before done was seen is popped here, so every queued index is
    // counted.
    for (int i = f.host->pop_dirty_param(); i != -1; i = f.host->pop_dirty_param())
        popped.push_back(i);
    // The 2000 events name only Gain and Tint, so no other index may ever appear, whatever the
    // interleaving.
    for (const int i : popped)
        EXPECT_TRUE(i == 0 || i == 3) << i;
    EXPECT_FALSE(popped.empty());
}

} // namespace
} // namespace hv1
