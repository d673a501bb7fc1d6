/*
 * Entry point of korval-fit; it calls IgnoreFileSizeSignal before RunKorvalFit and exits with its
 * status.
 */
#include "app/batch_fit.h"
#include "platform/ending_signals.h"

int main(int argc, char** argv) {
  korval::IgnoreFileSizeSignal();
  return korval::RunKorvalFit(argc, argv);
}
