// The local date and time.
#pragma once

namespace qw {

// Now, in local time, as an OLE Automation date: days since 30 December 1899, the time of day as the
// fraction.
double LocalTimeAsOleDate();

}  // namespace qw
