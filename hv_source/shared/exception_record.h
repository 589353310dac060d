#pragma once

namespace hv1 {

// Makes the calling thread's record of the exceptions in flight now. In a
// module loaded at run time (a plug-in bundle, which carries its own C++
// runtime) that record lives in thread-local storage that the C library
// allocates at the thread's first throw or catch, and where that allocation
// fails the C library ends the process ("cannot allocate memory for
// thread-local data"): the first std::bad_alloc of a thread would be its
// last. A thread that may throw where memory runs out calls this first,
// while there is room. Each platform layer makes it its own way.
void make_exception_record() noexcept;

} // namespace hv1
