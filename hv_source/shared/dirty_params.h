#pragma once

#include <mutex>
#include <set>

#include "shared/uid.h"

namespace hv1 {

class icomponent_v1;

// Index of the component's parameter with this uid; -1 when it has none.
int parameter_index_of(icomponent_v1& component, uid id);

// The parameter indices changed inside the plug-in that the shell still has
// to write back to the host. The editor fills the set on its thread while a
// render drains it.
class dirty_param_set {
public:
    // Adds a parameter index; -1 (no such parameter) is ignored.
    void insert(int index);
    // The smallest index in the set, removed from it; -1 when empty.
    int pop();

private:
    std::mutex mutex_;
    std::set<int> indices_;
};

} // namespace hv1
