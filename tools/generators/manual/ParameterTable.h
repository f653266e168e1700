// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

class VRXT590AudioProcessor;

// The manual's table of host parameters, made from the processor's own parameter list and the
// panel's layout tables, so the manual cannot drift from what a host sees.
namespace manualdocs
{

// One Markdown table: every parameter with its host name, ID, range, default and panel control.
std::string parameterTable(VRXT590AudioProcessor& processor);

// `manual` with the lines between its parameter markers replaced by `table`; nothing when a
// marker is missing or out of order.
std::optional<std::string> withParameterTable(const std::string& manual, const std::string& table);

// The lines between the parameter markers of `manual`; nothing when a marker is missing.
std::optional<std::string> parameterTableIn(const std::string& manual);

} // namespace manualdocs
