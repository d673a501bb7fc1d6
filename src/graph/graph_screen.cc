/*
 * Builds a graph screen: the in-memory device for the adapter, the plotting kit drawing on it,
 * then the program's drivers registered on that device.
 */
#include "graph/graph_screen.h"

#include "graph/fit_graph.h"

namespace korval {

// device_ is declared before kernel_, so it is constructed first and the kit receives an already
// built device.
GraphScreen::GraphScreen(Console& console, GraphicsAdapter adapter, SupportFiles supportFiles)
    : device_(adapter), kernel_(console, device_, std::move(supportFiles)) {
  RegisterGraphDrivers(device_);
}

GraphScreen::GraphScreen(Console& console, GraphicsAdapter adapter, KitReporter& reporter,
                         SupportFiles supportFiles)
    : device_(adapter), kernel_(console, device_, reporter, std::move(supportFiles)) {
  RegisterGraphDrivers(device_);
}

}  // namespace korval
