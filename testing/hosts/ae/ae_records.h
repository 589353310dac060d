#pragma once

// What the simulated host writes down while a plug-in calls it, so that tests
// can assert every suite call the shell made.

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/ae/ae_api/ae_suites.h"

namespace hv1::test {

// How often one suite (name and version) was acquired and released.
struct suite_use {
    std::string name;
    int version = 0;
    int acquired = 0;
    int released = 0;
    int refused = 0; // asked for while withheld
};

// One "AEGP Stream Suite" SetStreamValue.
struct stream_write {
    int effect = 0;      // the effect's serial number
    int param_index = 0; // host parameter index (0 the input layer)
    AEGP_StreamVal2 value{};
};

// One "AEGP Dynamic Stream Suite" SetDynamicStreamFlag.
struct dynamic_flag_write {
    int effect = 0;
    int param_index = 0;
    AEGP_DynStreamFlags flag = 0;
    bool undoable = false;
    bool set = false;
};

// One "PF Param Utils Suite" PF_UpdateParamUI.
struct param_ui_update {
    int effect = 0;
    int param_index = 0;
    PF_ParamUIFlags ui_flags = 0;
};

// A call into the host that the API does not allow (a wrong handle, a
// locked handle resized, a receipt's world disposed, a message longer than
// the return message, …): the host refuses or repairs it and notes it here.
struct host_violation {
    std::string what;
};

// A copy of one AEGP world the plug-in made, in the order they were made.
struct world_snapshot {
    int serial = 0;
    AEGP_WorldType type = AEGP_WorldType_NONE;
    A_long width = 0;
    A_long height = 0;
    A_u_long rowbytes = 0;
    std::vector<std::uint8_t> bytes;
};

// How the host's own objects stand; all zero after a clean session.
struct host_object_counts {
    std::size_t handles = 0;        // live sequence-data and other handles
    std::size_t locked_handles = 0; // handles with a lock outstanding
    std::size_t worlds = 0;         // AEGP worlds and new_world frames
    std::size_t effect_refs = 0;    // AEGP effect handles not disposed of
    std::size_t streams = 0;        // AEGP streams not disposed of
    std::size_t render_options = 0; // layer render options not disposed of
    std::size_t receipts = 0;       // frame receipts not checked in
    std::size_t checked_out = 0;    // parameters checked out and not in
};

} // namespace hv1::test
