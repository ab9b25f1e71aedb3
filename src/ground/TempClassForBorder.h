#pragma once
// One directed boundary edge of a carved face, collected while the walls are rebuilt.
class CustomPointData;

struct TempClassForBorder {
  CustomPointData* CustomPointData1 = nullptr;  // not owned; the edge starts here
  CustomPointData* CustomPointData2 = nullptr;  // not owned; the edge ends here
};
