#include "platform/LocalTime.h"

#include <ctime>

#include <sys/time.h>

namespace qw {

double LocalTimeAsOleDate() {
  timeval now{};
  ::gettimeofday(&now, nullptr);
  std::tm local{};
  const time_t seconds = now.tv_sec;
  ::localtime_r(&seconds, &local);
  // Seconds east of UTC that the local time adds.
  const double localSeconds = static_cast<double>(now.tv_sec) + static_cast<double>(local.tm_gmtoff) +
                              static_cast<double>(now.tv_usec) / 1e6;
  // 25569 days lie between the OLE epoch and the Unix epoch.
  constexpr double kUnixEpochDays = 25569.0;
  return kUnixEpochDays + localSeconds / 86400.0;
}

}  // namespace qw
