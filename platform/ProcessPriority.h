// Raising the repeater's own process priority, so that a busy PC does not stall the board.
#pragma once

namespace vek {

class ProcessPriority {
public:
    virtual ~ProcessPriority() = default;
    // Raises the priority as far as the system allows and returns the priority read back;
    // a refusal is not an error.
    virtual int RaiseProcessPriority() = 0;
};

// Lowers the process's nice value towards `kHighNice` one step at a time until the system
// refuses. Other processes are left alone.
class NiceProcessPriority final : public ProcessPriority {
public:
    static constexpr int kHighNice = -10;  // the nearest match of a "high" priority class

    int RaiseProcessPriority() override;
};

}  // namespace vek
