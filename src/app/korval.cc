/*
 * Entry point of korval; it exits with the status that RunKorval returns.
 */
#include "app/program.h"

int main(int argc, char** argv) {
  return korval::RunKorval(argc, argv);
}
