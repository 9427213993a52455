// The world table's load: table reads, or submissions of distinct replays
// (the corpus's), from several threads with a kept-alive connection each,
// spread over one or more boards; prints what the boards answered a second.
//   board_rate reads|submits SECONDS THREADS PORT[,PORT...] [CORPUS_FOLDER]
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <httplib.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 5) {
    fprintf(stderr, "usage: board_rate reads|submits SECONDS THREADS PORT[,PORT...] [CORPUS]\n");
    return 2;
  }
  bool reads = strcmp(argv[1], "reads") == 0;
  double seconds = atof(argv[2]);
  int threads = atoi(argv[3]);
  std::vector<int> ports;
  for (char* part = strtok(argv[4], ","); part; part = strtok(nullptr, ",")) {
    ports.push_back(atoi(part));
  }
  std::vector<std::string> replays;
  if (!reads) {
    DIR* folder = opendir(argc > 5 ? argv[5] : ".");
    if (!folder) return 2;
    while (dirent* entry = readdir(folder)) {
      std::string name = entry->d_name;
      if (name.size() < 7 || name.compare(name.size() - 7, 7, ".replay") != 0) continue;
      std::ifstream file(std::string(argv[5]) + "/" + name, std::ios::binary);
      std::stringstream bytes;
      bytes << file.rdbuf();
      replays.push_back(bytes.str());
    }
    closedir(folder);
  }
  std::atomic<long> answered{0}, failed{0};
  std::atomic<size_t> next{0};
  auto start = std::chrono::steady_clock::now();
  auto deadline = start + std::chrono::duration<double>(seconds);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      httplib::Client client("127.0.0.1", ports[t % ports.size()]);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      while (std::chrono::steady_clock::now() < deadline) {
        if (reads) {
          auto result = client.Get("/api/scores?course=ftth&limit=20");
          (result && result->status == 200 ? answered : failed)++;
          continue;
        }
        size_t i = next++;
        if (i >= replays.size()) break;
        auto result = client.Post(("/api/replays?name=p" + std::to_string(i)).c_str(),
                                  replays[i], "application/octet-stream");
        (result && result->status == 201 ? answered : failed)++;
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  printf("%s %ld in %.2f s (%ld failed): %.0f a second\n", reads ? "reads" : "submissions",
         answered.load(), took, failed.load(), answered.load() / took);
  return failed.load() == 0 ? 0 : 1;
}
