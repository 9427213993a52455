// The board's figures for monitoring, said in Prometheus' text format:
// requests by path and status, submissions by answer, verification time as
// a histogram, database errors, open connections. Counted from any thread.
#pragma once

#include <stdint.h>

#include <string>

#include "board/routes.h"

struct Metrics;

Metrics* OpenMetrics();
void CloseMetrics(Metrics* metrics);

void CountRequest(Metrics* metrics, Route route, int status);
void CountSubmission(Metrics* metrics, int status);
void CountVerification(Metrics* metrics, double seconds);

std::string MetricsText(Metrics* metrics, int64_t databaseErrors, size_t openConnections);
