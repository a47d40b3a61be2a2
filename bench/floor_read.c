/* The floor of a CSV import: the file read through once in the chunks the reader uses,
 * each byte looked at (summed), as any reader of it must at least do.
 *
 *   floor_read FILE */
#include <stdio.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: floor_read FILE\n");
    return 2;
  }
  FILE* f = fopen(argv[1], "rb");
  if (!f) {
    fprintf(stderr, "floor_read: cannot open %s\n", argv[1]);
    return 1;
  }
  static unsigned char buf[256 * 1024];
  unsigned long long bytes = 0, sum = 0;
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
    for (size_t i = 0; i < n; ++i) sum += buf[i];
    bytes += n;
  }
  fclose(f);
  printf("%llu bytes (sum %llu)\n", bytes, sum);
  return 0;
}
