/*
 * Holds the one program-wide AppState; resetAppState replaces it with a default-built one.
 */
#include "app/state.h"

namespace stadex {

namespace {
AppState g_state;
}

AppState &appState() { return g_state; }

void resetAppState() { g_state = AppState(); }

} // namespace stadex
