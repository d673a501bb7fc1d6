// The graph drawn with characters from what the kit drew: readable titles, labels and markers.

#include "platform/cell_picture.h"

#include <gtest/gtest.h>

#include <iostream>

#include "graph/example_graph.h"

namespace korval {
namespace {

TEST(CellPicture, Debug) {
  for (const char* file : {"cooling.dat", "decay.dat", "thermistor.dat"}) {
    ExampleGraph example; example.file = file; example.form = file[0] == 't' ? 'E' : 'D'; example.choice = file[0] == 't' ? 'A' : 'B'; ExampleGraphScreen screen(example);
    const CellPicture cells = DrawCellPicture(screen.picture(), 80, 25);
    std::cout << cells.Text();
  }
}

}  // namespace
}  // namespace korval
