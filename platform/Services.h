#pragma once

namespace platform {

// Holds one instance of each platform interface, installed at start-up by the app or the harness.
class Services;

}  // namespace platform
