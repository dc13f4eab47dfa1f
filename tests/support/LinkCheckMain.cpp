// The program of a link check: it links one layer library whole with the layers below it, so that a
// unit that calls into a later layer fails to link.
int main() {
  return 0;
}
