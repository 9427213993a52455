// The world table's load: reads of one path (the fibre table unless
// another is given), or submissions of distinct replays (the corpus's),
// from several threads with a kept-alive connection each, spread over one
// or more boards; prints what the boards answered a second and the
// slowest answer.
//   board_rate reads SECONDS THREADS PORT[,PORT...] [PATH]
//   board_rate submits SECONDS THREADS PORT[,PORT...] CORPUS_FOLDER
#include <dirent.h>
#include <httplib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 5) {
    fprintf(stderr,
            "usage: board_rate reads|submits SECONDS THREADS PORT[,PORT...] [PATH|CORPUS]\n");
    return 2;
  }
  bool reads = strcmp(argv[1], "reads") == 0;
  double seconds = atof(argv[2]);
  int threads = atoi(argv[3]);
  std::vector<int> ports;
  for (char* part = strtok(argv[4], ","); part; part = strtok(nullptr, ",")) {
    ports.push_back(atoi(part));
  }
  std::string path = reads && argc > 5 ? argv[5] : "/api/scores?course=ftth&limit=20";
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
  // Answered: whatever the board said of it, short of trouble (5xx).
  std::atomic<long> answered{0}, failed{0}, stored{0};
  std::atomic<long long> slowestUs{0};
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
        auto asked = std::chrono::steady_clock::now();
        if (reads) {
          auto result = client.Get(path.c_str());
          (result && result->status == 200 ? answered : failed)++;
        } else {
          size_t i = next++;
          if (i >= replays.size()) break;
          auto result = client.Post(("/api/replays?name=p" + std::to_string(i)).c_str(), replays[i],
                                    "application/octet-stream");
          (result && result->status < 500 ? answered : failed)++;
          if (result && result->status == 201) stored++;
        }
        long long us = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - asked)
                           .count();
        long long was = slowestUs.load();
        while (us > was && !slowestUs.compare_exchange_weak(was, us)) {
        }
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  printf("%s %ld in %.2f s (%ld failed", reads ? "reads" : "submissions", answered.load(), took,
         failed.load());
  if (!reads) printf(", %ld stored", stored.load());
  printf("): %.0f a second, the slowest %.1f ms\n", answered.load() / took,
         slowestUs.load() / 1000.0);
  return failed.load() == 0 ? 0 : 1;
}
