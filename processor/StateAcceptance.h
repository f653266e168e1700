#pragma once

// Whether the last state handed to setStateInformation was taken. The plug-in clients (patched,
// cmake/patches) ask it right after the call, so a host is told when a state it restored was
// refused, and a refused state changes nothing the client keeps either (the host's bypass).
// Framework-free, so that the clients can include it beside their own headers.
namespace vrxt590
{
class StateAcceptance
{
public:
    virtual bool lastStateAccepted() const noexcept = 0;

protected:
    ~StateAcceptance() = default;
};

// What a client asks of any processor: one that cannot say is taken to have accepted.
template <typename Processor>
bool stateWasAccepted(const Processor* processor) noexcept
{
    const auto* acceptance = dynamic_cast<const StateAcceptance*>(processor);
    return acceptance == nullptr || acceptance->lastStateAccepted();
}
} // namespace vrxt590
