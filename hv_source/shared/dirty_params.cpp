/*
 * Finds a parameter's index by scanning the component from index 0, and keeps a mutex-guarded
 * ordered set of indices that pop hands back smallest first.
 */
#include "shared/dirty_params.h"

#include "shared/icomponent.h"
#include "shared/iparameter.h"

namespace hv1 {

int parameter_index_of(icomponent_v1& component, uid id)
{
    const int count = component.get_parameter_count();
    for (int i = 0; i < count; ++i) {
        const auto parameter = component.get_parameter(i);
        // A null parameter at an index is skipped rather than treated as a match.
        if (parameter && parameter->get_uid() == id)
            return i;
    }
    return -1;
}

void dirty_param_set::insert(int index)
{
    // This drops the -1 that parameter_index_of returns for an unknown uid.
    if (index < 0)
        return;
    const std::lock_guard lock(mutex_);
    indices_.insert(index);
}

int dirty_param_set::pop()
{
    const std::lock_guard lock(mutex_);
    if (indices_.empty())
        return -1;
    // std::set is ascending, so inserting 5, 2, 5 makes pop give 2, then 5, then -1.
    const int index = *indices_.begin();
    indices_.erase(indices_.begin());
    return index;
}

} // namespace hv1
