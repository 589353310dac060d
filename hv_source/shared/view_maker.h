#pragma once

#include <functional>
#include <memory>

namespace hv1 {

class icomponent_v1;
class iview_v1;

// Makes the editor view of a component. The editor is a library of its own
// that the engine does not link (the engine runs without a desktop): each
// plug-in bundle registers the editor's maker when it is loaded, and the
// effect's create_view asks for a view here.
using view_maker = std::function<std::shared_ptr<iview_v1>(std::weak_ptr<icomponent_v1> component)>;

// Replaces the process's maker; an empty function removes it. Not
// thread-safe: register before any component makes a view (the bundles do it
// during their static initialisation).
void set_view_maker(view_maker maker);

// A new view bound to component; empty when no maker is registered.
std::shared_ptr<iview_v1> make_registered_view(std::weak_ptr<icomponent_v1> component);

} // namespace hv1
