// The shell's handlers against sequence data and parameter records they
// must not trust: nothing is read beyond what the host handed over.

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "fake_host_memory.h"
#include "hosts/ae/aex_host_interface.h"
#include "hosts/ae/commands.h"
#include "hosts/ae/error_translation.h"
#include "hosts/ae/instance_registry.h"
#include "shared/fixtures.h"

namespace hv1 {
namespace {

// State length written into the headers of the resetup tests. The next test pairs it with a handle
// holding only 100 state bytes, so the announced state runs past the handle's end.
constexpr std::int32_t full_state = 8 + 48 * 33;

// Each test gets a fresh fake host. The instance registry is global, so TearDown drains it;
// otherwise an instance registered by one test could be found by the next.
class AeShellGuards : public ::testing::Test {
protected:
    void TearDown() override
    {
        // take_first is called until it yields nothing, leaving the registry empty whatever the
        // test added.
        while (registry().take_first()) {
        }
    }

    // Holds the in_data and out_data passed to the handlers, and the sequence handle that
    // sequence() installs.
    test::fake_host_memory host;
};

TEST_F(AeShellGuards, ResetupRejectsAHandleShorterThanItsHeader)
{
    // Ten filler bytes and no header fields the handler could read. Resetup must refuse and must
    // register nothing.
    host.sequence(std::vector<std::uint8_t>(10, 0x31));
    EXPECT_EQ(SequenceResetup(&host.in_data, &host.out_data), PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_TRUE(registry().empty());
}

TEST_F(AeShellGuards, ResetupRejectsAStateLongerThanTheHandle)
{
    // The header announces a full state, the handle holds 100 bytes of it.
    host.sequence(test::fake_host_memory::header(sequence_magic, full_state, 77, 100));
    EXPECT_EQ(SequenceResetup(&host.in_data, &host.out_data), PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_TRUE(registry().empty());
    // A refused resetup gives the host no new sequence data in out_data.
    EXPECT_EQ(host.out_data.sequence_data, nullptr);
}

TEST_F(AeShellGuards, ResetupWithWrongMagicAndUnknownIdRegistersNothing)
{
    // The handle holds the whole announced state, so only the foreign magic and id 77, which no
    // test registered, can make this fail.
    host.sequence(test::fake_host_memory::header(0x12345678u, full_state, 77, full_state));
    EXPECT_EQ(SequenceResetup(&host.in_data, &host.out_data), PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_TRUE(registry().empty());
}

// Builds a test component and its aex_host_interface adapter, initializes the component with the
// adapter, and then assigns it in the global registry under a fixed id. That order means any
// handler that finds the id meets an initialized component.
struct registered_instance {
    registered_instance()
        : component(std::make_shared<test::test_component>()),
          adapter(std::make_shared<aex_host_interface>(component))
    {
        component->initialize(adapter);
        registry().assign(id, component);
    }

    // The id the tests write into sequence headers so that handlers can reach this instance.
    static constexpr instance_id id = 0x5eed;
    std::shared_ptr<test::test_component> component;
    std::shared_ptr<aex_host_interface> adapter;
};

TEST_F(AeShellGuards, UserChangeOutsideThePassedParametersIsIgnored)
{
    const registered_instance instance;
    // A valid header naming the registered id with a zero-length state. Handlers can find the
    // instance without any state bytes following.
    host.sequence(test::fake_host_memory::header(sequence_magic, 0, registered_instance::id, 0));

    // The input layer and the four parameters' records, as described.
    std::vector<PF_ParamDef> records(5);
    // params[0] stands for the input layer and params[1] for the Gain record, which offers 0.5.
    std::vector<PF_ParamDef*> params;
    for (auto& record : records)
        params.push_back(&record);
    std::strcpy(records[1].name, "Gain");
    records[1].param_type = PF_Param_FLOAT_SLIDER;
    records[1].u.fs_d.value = 0.5;

    // Beyond what the shell described, and beyond what the host passed.
    host.in_data.num_params = 5;
    // With num_params 5, every one of -1, 5 and 99 falls outside indices 0..4. The handler must
    // answer PF_Err_NONE without touching params[index].
    for (const PF_ParamIndex index : {-1, 5, 99}) {
        const PF_UserChangedParamExtra extra{index};
        EXPECT_EQ(UserChangedParam(&host.in_data, &host.out_data, params.data(), &extra), PF_Err_NONE);
    }
    // Index 1 exists in the vector, but the host now claims to pass only the layer. The record
    // must be ignored, so the gain keeps 0.0 as the component holds it here.
    host.in_data.num_params = 1;
    const PF_UserChangedParamExtra gain{1};
    EXPECT_EQ(UserChangedParam(&host.in_data, &host.out_data, params.data(), &gain), PF_Err_NONE);
    EXPECT_FLOAT_EQ(instance.component->gain(), 0.0f);

    // Once the host passes all five records, the same change copies the record's 0.5 into the
    // component.
    host.in_data.num_params = 5;
    EXPECT_EQ(UserChangedParam(&host.in_data, &host.out_data, params.data(), &gain), PF_Err_NONE);
    EXPECT_FLOAT_EQ(instance.component->gain(), 0.5f);
}

TEST_F(AeShellGuards, WriteBackSkipsRecordsTheHostDidNotPass)
{
    const registered_instance instance;
    host.sequence(test::fake_host_memory::header(sequence_magic, 0, registered_instance::id, 0));
    // Queued for write-back: "Tint" is host parameter 4, which this host
    // does not pass; "Gain" (1) is passed but missing.
    instance.component->typed<cparameter_color_v1>("Tint").set_value({1, 0, 0, 0}, false);
    instance.component->set_gain(0.25f);

    PF_ParamDef layer{};
    std::vector<PF_ParamDef*> params = {&layer, nullptr};
    // The host passes two records, so Tint at index 4 is out of range, and Gain at index 1 is
    // null. Neither may be written, and nothing is left marked dirty (-1).
    host.in_data.num_params = 2;
    EXPECT_EQ(SynchronizeHostParameters(&host.in_data, nullptr, params.data()), PF_Err_NONE);
    EXPECT_EQ(instance.adapter->pop_dirty_param(), -1);

    instance.component->set_gain(0.5f);
    // A null params array altogether must also be tolerated, even with a fresh gain change queued.
    EXPECT_EQ(SynchronizeHostParameters(&host.in_data, nullptr, nullptr), PF_Err_NONE);
    EXPECT_EQ(instance.adapter->pop_dirty_param(), -1);
}

TEST_F(AeShellGuards, WriteBackChangesTheRecordAndAsksForARender)
{
    const registered_instance instance;
    host.sequence(test::fake_host_memory::header(sequence_magic, 0, registered_instance::id, 0));
    std::vector<PF_ParamDef> records(5);
    std::vector<PF_ParamDef*> params;
    for (auto& record : records)
        params.push_back(&record);
    records[1].param_type = PF_Param_FLOAT_SLIDER;
    records[2].param_type = PF_Param_SLIDER;
    records[2].u.sd.value = 1;
    // All five records count as passed, so both Gain (1) and Steps (2) are reachable.
    host.in_data.num_params = 5;

    instance.component->set_gain(0.25f);
    // Steps is set to 1, which the record already holds. Its record must keep PF_ChangeFlag_NONE,
    // while Gain's record gets 0.25 and CHANGED_VALUE.
    instance.component->typed<cparameter_integral_v1>("Steps").set_value(1, false); // unchanged for the host
    EXPECT_EQ(SynchronizeHostParameters(&host.in_data, nullptr, params.data()), PF_Err_NONE);
    EXPECT_DOUBLE_EQ(records[1].u.fs_d.value, 0.25);
    EXPECT_EQ(records[1].uu.change_flags, PF_ChangeFlag_CHANGED_VALUE);
    EXPECT_EQ(records[2].uu.change_flags, PF_ChangeFlag_NONE);
    // After writing a changed record, the adapter marks the component dirty.
    EXPECT_TRUE(instance.adapter->component_is_dirty());
}

// Every command that reads the header of in_data's sequence data, with what
// it answers when the handle names no instance it can find.
struct header_command {
    // Shown in SCOPED_TRACE to tell failing commands apart.
    const char* name;
    // Adapts each handler to one signature. p[1] is the Gain record in header_scene.
    PF_Err (*run)(test::fake_host_memory& host, PF_ParamDef* params[]);
    // Commands answering PF_Err_NONE treat a missing instance as nothing to do. The others report
    // PF_Err_INTERNAL_STRUCT_DAMAGED.
    PF_Err not_found;
};

const header_command header_commands[] = {
    {"flatten", [](test::fake_host_memory& h, PF_ParamDef**) { return SequenceFlatten(&h.in_data, &h.out_data); },
     PF_Err_INTERNAL_STRUCT_DAMAGED},
    {"set-down", [](test::fake_host_memory& h, PF_ParamDef**) { return SequenceSetdown(&h.in_data, &h.out_data); },
     PF_Err_INTERNAL_STRUCT_DAMAGED},
    {"one value in", [](test::fake_host_memory& h, PF_ParamDef** p) { return SynchronizeComponentParameter(&h.in_data, p[1]); },
     PF_Err_INTERNAL_STRUCT_DAMAGED},
    {"write-back", [](test::fake_host_memory& h, PF_ParamDef** p) { return SynchronizeHostParameters(&h.in_data, nullptr, p); },
     PF_Err_NONE},
    {"user change",
     [](test::fake_host_memory& h, PF_ParamDef** p) {
         // Index 1 names the Gain record, so a found instance would take 0.5 and fail
         // expect_untouched.
         const PF_UserChangedParamExtra gain{1};
         return UserChangedParam(&h.in_data, &h.out_data, p, &gain);
     },
     PF_Err_NONE},
    {"update UI", [](test::fake_host_memory& h, PF_ParamDef** p) { return UpdateParamsUI(&h.in_data, &h.out_data, p); },
     PF_Err_NONE},
    {"frame set-up", [](test::fake_host_memory& h, PF_ParamDef** p) { return FrameSetup(&h.in_data, p); },
     PF_Err_INTERNAL_STRUCT_DAMAGED},
    {"render", [](test::fake_host_memory& h, PF_ParamDef** p) { return Render(&h.in_data, p, nullptr); },
     PF_Err_INTERNAL_STRUCT_DAMAGED},
    {"frame set-down", [](test::fake_host_memory& h, PF_ParamDef**) { return FrameSetdown(&h.in_data); },
     PF_Err_INTERNAL_STRUCT_DAMAGED},
    {"dialog", [](test::fake_host_memory& h, PF_ParamDef** p) { return DoDialog(&h.in_data, &h.out_data, p); },
     PF_Err_INTERNAL_STRUCT_DAMAGED},
};

// A live instance whose gain was changed inside the plug-in (queued for
// write-back), a host record offering another gain, and sequence data
// naming the instance over its full state. Whether a command found the
// instance shows in the gain and the record.
struct header_scene {
    // records is already sized by its member initializer when the body runs, and it is never
    // resized. The pointers pushed into params therefore stay valid for the scene's life.
    header_scene()
    {
        instance.component->set_gain(0.25f);
        std::strcpy(records[1].name, "Gain");
        records[1].param_type = PF_Param_FLOAT_SLIDER;
        records[1].u.fs_d.value = 0.5;
        for (auto& record : records)
            params.push_back(&record);
        // Five records passed, so no command is stopped by the parameter count alone.
        host.in_data.num_params = 5;
    }
    // The tests using this scene are plain TEST cases with no fixture TearDown, so the scene
    // drains the registry itself.
    ~header_scene()
    {
        while (registry().take_first()) {
        }
    }

    // The header announces exactly the component's current state size, and the handle holds that
    // many bytes after it: complete, valid sequence data for the live instance.
    std::vector<std::uint8_t> sequence_bytes() const
    {
        const auto n = static_cast<std::int32_t>(instance.component->get_state_size());
        return test::fake_host_memory::header(sequence_magic, n, registered_instance::id, static_cast<std::size_t>(n));
    }

    // Gain 0.25 is kept inside the component and 0.5 in the record, so an instance found in either
    // direction shows up here.
    void expect_untouched() const
    {
        EXPECT_FLOAT_EQ(instance.component->gain(), 0.25f);
        EXPECT_DOUBLE_EQ(records[1].u.fs_d.value, 0.5);
    }

    test::fake_host_memory host;
    registered_instance instance;
    std::vector<PF_ParamDef> records = std::vector<PF_ParamDef>(5);
    std::vector<PF_ParamDef*> params;
};

TEST(AeShortSequenceData, NoCommandReadsAHeaderPastTheHandlesEnd)
{
    // The host gives the handle fewer than 16 bytes. Either the bytes behind
    // them happen to name the live instance (a command that uses them finds
    // it), or the block ends there (AddressSanitizer sees a read past it).
    for (const bool block_ends : {false, true}) {
        // Every size is below the header.
        for (const std::size_t reported : {0u, 7u, 15u}) {
            for (const header_command& command : header_commands) {
                SCOPED_TRACE(std::string(command.name) + ", " + std::to_string(reported) + " bytes" +
                             (block_ends ? ", block ends there" : ""));
                header_scene scene;
                std::vector<std::uint8_t> bytes = scene.sequence_bytes();
                // With block_ends, the backing bytes are cut to the reported size. Without it, the
                // full valid header still sits behind the reported size.
                if (block_ends)
                    bytes.resize(reported);
                const PF_Handle handle = scene.host.sequence(bytes, reported);
                // run_translating_errors turns anything a command throws into an error code, so a
                // throw is compared like a returned code.
                EXPECT_EQ(run_translating_errors(0, [&] { return command.run(scene.host, scene.params.data()); }),
                          command.not_found);
                scene.expect_untouched();
                // The command must neither replace the sequence handle nor write into it.
                EXPECT_EQ(scene.host.in_data.sequence_data, handle);
                EXPECT_EQ(test::fake_host_memory::bytes_of(handle), bytes);
            }
        }
    }
}

TEST(AeShortSequenceData, AHandleSuiteWithoutSizeCallCountsAsMissing)
{
    std::vector<header_command> commands(std::begin(header_commands), std::end(header_commands));
    // Resetup also reads the header, so it joins the table for this test.
    commands.push_back({"re-set-up",
                        [](test::fake_host_memory& h, PF_ParamDef**) { return SequenceResetup(&h.in_data, &h.out_data); },
                        PF_Err_INTERNAL_STRUCT_DAMAGED});
    for (const header_command& command : commands) {
        SCOPED_TRACE(command.name);
        header_scene scene;
        const std::vector<std::uint8_t> bytes = scene.sequence_bytes();
        const PF_Handle handle = scene.host.sequence(bytes);
        // The handle suite lacks its size call. Every command must answer
        // PF_Err_BAD_CALLBACK_PARAM, including those whose not_found is PF_Err_NONE, so the size
        // check comes before any lookup.
        scene.host.withhold_handle_size();
        EXPECT_EQ(run_translating_errors(0, [&] { return command.run(scene.host, scene.params.data()); }),
                  PF_Err_BAD_CALLBACK_PARAM);
        scene.expect_untouched();
        EXPECT_EQ(test::fake_host_memory::bytes_of(handle), bytes);
    }
}

TEST(AeShortSequenceData, FlattenWritesTheStateOnlyIntoAHandleThatHoldsIt)
{
    // The header announces the instance's whole state; the host gives the
    // handle one byte less, the header only, or room for all of it.
    const std::size_t full = header_scene().sequence_bytes().size();
    struct flatten_case {
        std::size_t reported;
        PF_Err result;
    };
    for (const flatten_case c : {flatten_case{full - 1, PF_Err_INTERNAL_STRUCT_DAMAGED},
                                 flatten_case{sequence_header_size, PF_Err_INTERNAL_STRUCT_DAMAGED},
                                 flatten_case{full, PF_Err_NONE}}) {
        SCOPED_TRACE(c.reported);
        header_scene scene;
        const std::vector<std::uint8_t> bytes = scene.sequence_bytes();
        const PF_Handle handle = scene.host.sequence(bytes, c.reported);
        EXPECT_EQ(SequenceFlatten(&scene.host.in_data, &scene.host.out_data), c.result);

        std::vector<std::uint8_t> expected = bytes;
        if (c.result == PF_Err_NONE) {
            const std::vector<std::uint8_t> state = scene.instance.component->get_state();
            // On success, the component's current state overwrites the bytes from
            // sequence_state_offset onward, and the header before it stays as it was.
            std::copy(state.begin(), state.end(), expected.begin() + sequence_state_offset);
        }
        EXPECT_EQ(test::fake_host_memory::bytes_of(handle), expected);
    }
}

TEST(AeErrorTranslation, NothingButErrorCodesReachTheHost)
{
    std::vector<std::string> lines;
    set_log_sink([&](std::string_view line) { lines.emplace_back(line); });
    // The first argument is the command number placed in each logged line.
    EXPECT_EQ(run_translating_errors(0, [] { return PF_Err_NONE; }), PF_Err_NONE);
    // A thrown int is taken as the shell's own error code; 516 comes back as
    // PF_Err_BAD_CALLBACK_PARAM and is not logged.
    EXPECT_EQ(run_translating_errors(0, []() -> PF_Err { throw 516; }), PF_Err_BAD_CALLBACK_PARAM);
    // std::bad_alloc maps to PF_Err_OUT_OF_MEMORY. Other std::exception types map to
    // INTERNAL_STRUCT_DAMAGED, logging what().
    EXPECT_EQ(run_translating_errors(0, []() -> PF_Err { throw std::bad_alloc(); }), PF_Err_OUT_OF_MEMORY);
    EXPECT_EQ(run_translating_errors(0, []() -> PF_Err { throw std::runtime_error("released"); }),
              PF_Err_INTERNAL_STRUCT_DAMAGED);
    // A non-standard throw, here a double, also maps to INTERNAL_STRUCT_DAMAGED but is logged as
    // an unknown exception under command 11.
    EXPECT_EQ(run_translating_errors(11, []() -> PF_Err { throw 2.5; }), PF_Err_INTERNAL_STRUCT_DAMAGED);
    // Resets the sink so no later logging writes into lines after this test has destroyed it.
    set_log_sink({});

    // The shell's own error codes are expected outcomes; the others are logged.
    const std::vector<std::string> expected = {"EntryPointFunc: command 0 failed: out of memory",
                                               "EntryPointFunc: command 0 failed: released",
                                               "EntryPointFunc: command 11 failed: unknown exception"};
    EXPECT_EQ(lines, expected);
}

} // namespace
} // namespace hv1
