// Who a request is from, behind a reverse proxy: the board believes the
// forwarded-for headers only from the addresses it was told to trust, and
// of the addresses they list takes the right-most one it does not trust
// (the ones to its left are whatever the client wrote).
#pragma once

#include <string>
#include <vector>

// An address with the number of its leading bits that must match; IPv4
// held as IPv4-mapped IPv6.
struct Network {
  unsigned char bytes[16];
  int bits;
};

// "ADDRESS[/BITS],…" (IPv4 or IPv6, no brackets); false when any part is
// not one.
bool ParseNetworks(const std::string& text, std::vector<Network>* networks);
bool InNetworks(const std::vector<Network>& networks, const std::string& address);

// An address as a client wrote it ("192.0.2.1", "192.0.2.1:4711",
// "[2001:db8::1]:4711", "::ffff:192.0.2.1", in quotes or not) in the one
// form the board keys it by; empty when it is no address.
std::string CanonicalAddress(const std::string& written);

// The client of a request that came from `peer`: `peer` itself unless it
// is trusted; else taken from X-Forwarded-For (every such header, joined
// with commas) or, without one, from Forwarded.
std::string ClientAddress(const std::vector<Network>& trusted, const std::string& peer,
                          const std::string& forwardedFor, const std::string& forwarded);
