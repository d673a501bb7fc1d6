#include "app/batch_fit.h"

int main(int argc, char** argv) {
  return korval::RunKorvalFit(argc, argv);
}
