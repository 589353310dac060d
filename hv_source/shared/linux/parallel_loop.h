// One dispatch_apply loop, shared by its caller (the owner) and the workers
// that join it.
//
// Everyone claims indices from one atomic counter, so the owner can finish
// the loop alone when no worker comes: that is what keeps nested loops (a task
// that starts a loop) from deadlocking.
//
// The pool owns a fixed set of these and lends one to each loop, so starting a
// loop allocates nothing and a worker never holds a loop that is gone. One
// word says who uses it: the owner, the invitations still open to workers, and
// the workers that took one and have not let go yet. The owner returns as soon
// as every index has run; a worker late to a finished loop finds no index and
// lets go, and the loop is lent again only once everyone has.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>

namespace hv1::detail {

class alignas(64) parallel_loop {
public:
    static constexpr std::size_t max_invitations = 0xffff;

    // Owner: takes this loop if nobody uses it, for count indices of work
    // with up to invitations workers joining.
    bool try_open(std::size_t count, const std::function<void(std::size_t)>& work, std::size_t invitations) noexcept
    {
        std::uint64_t free = 0;
        if (state_.load(std::memory_order_relaxed) != 0 ||
            !state_.compare_exchange_strong(free, owner, std::memory_order_acquire, std::memory_order_relaxed))
            return false;
        count_ = count;
        work_ = &work;
        next_.store(0, std::memory_order_relaxed);
        finished_.store(0, std::memory_order_relaxed);
        failed_.store(false, std::memory_order_relaxed);
        // Publishes the fields above with the invitations.
        state_.store(owner | invitations, std::memory_order_seq_cst);
        return true;
    }

    // Worker: takes one open invitation; false when none is open.
    bool try_join() noexcept
    {
        std::uint64_t state = state_.load(std::memory_order_relaxed);
        while ((state & invitation_mask) != 0)
            if (state_.compare_exchange_weak(state, state - 1 + one_worker, std::memory_order_acquire,
                                             std::memory_order_relaxed))
                return true;
        return false;
    }

    bool has_invitation() const noexcept { return (state_.load(std::memory_order_seq_cst) & invitation_mask) != 0; }

    // Claims and runs indices until none are left. Returns true when this
    // call finished the loop's last index.
    bool take_part() noexcept
    {
        bool finished_last = false;
        for (;;) {
            const std::size_t index = next_.fetch_add(1, std::memory_order_relaxed);
            if (index >= count_)
                return finished_last;
            if (!failed_.load(std::memory_order_acquire)) {
                try {
                    (*work_)(index);
                } catch (...) {
                    finished_last |= fail(std::current_exception());
                }
            }
            finished_last |= finish(1);
        }
    }

    // Worker: lets go of a loop it joined; it must not touch it afterwards.
    void leave() noexcept { state_.fetch_sub(one_worker, std::memory_order_release); }

    bool finished() const noexcept { return finished_.load(std::memory_order_seq_cst) == count_; }

    // Owner, once finished(): closes the invitations nobody took and lets go
    // of the loop. Rethrows the first exception a task threw.
    void close()
    {
        std::exception_ptr error = std::move(error_);
        error_ = nullptr;
        state_.fetch_and(~(owner | invitation_mask), std::memory_order_release);
        if (error)
            std::rethrow_exception(std::move(error));
    }

private:
    // Returns true when the indices it counts finished the loop.
    bool fail(std::exception_ptr error) noexcept
    {
        // Only the first failure writes error_; the owner reads it once every
        // index has finished (finished_ orders the two).
        if (!failed_.exchange(true, std::memory_order_acq_rel))
            error_ = std::move(error);
        // Nobody starts what is left: claim it all at once and count it done.
        const std::size_t first_unclaimed = next_.exchange(count_, std::memory_order_relaxed);
        return first_unclaimed < count_ && finish(count_ - first_unclaimed);
    }

    bool finish(std::size_t indices) noexcept
    {
        return finished_.fetch_add(indices, std::memory_order_seq_cst) + indices == count_;
    }

    static constexpr std::uint64_t invitation_mask = max_invitations;
    static constexpr std::uint64_t one_worker = std::uint64_t{1} << 16;
    static constexpr std::uint64_t owner = std::uint64_t{1} << 63;

    std::atomic<std::uint64_t> state_{0};
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> finished_{0};
    std::atomic<bool> failed_{false};
    // Written by the owner while nobody else can see the loop.
    std::size_t count_ = 0;
    const std::function<void(std::size_t)>* work_ = nullptr; // outlives the loop's use: the owner waits
    std::exception_ptr error_;
};

} // namespace hv1::detail
