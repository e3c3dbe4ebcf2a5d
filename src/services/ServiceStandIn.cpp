/*
 * Answers a request to an unavailable service with a log line and false.
 */
#include "services/ServiceStandIn.h"

#include <string>

#include "platform/scene/Log.h"

bool ServiceStandIn::Unavailable(std::string_view service, std::string_view request) {
    tl::Log::Info(std::string(service) + " not available: " + std::string(request));
    return false;
}
