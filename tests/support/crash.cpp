// Crashes at once with an access violation: a test checks that a crashed
// program under the test prefix ends instead of waiting in a debugger.
int main() {
  // Both volatile: the pointer is read at run time and the store is kept.
  volatile int* volatile nowhere = nullptr;
  *nowhere = 1;
  return 0;
}
