/*
 * Decides which address a request counts as coming from, by walking the forwarded hops back
 * through trusted networks. ParseNetworks turns the written list into 16-byte prefixes; IPv4 and
 * IPv6 share that form, so one bit comparison serves both. ClientAddress tests the peer first,
 * then brings each hop to canonical text before testing it. Nothing is kept between calls.
 */
#include "board/proxy.h"

#include <arpa/inet.h>
#include <string.h>

#include <algorithm>

#include "board/header_lists.h"
#include "board/url.h"

// The address's 16 bytes, IPv4 mapped into IPv6; false when it is none.
static bool AddressBytes(const std::string& text, unsigned char bytes[16]) {
  struct in_addr v4;
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
    memset(bytes, 0, 10);
    bytes[10] = bytes[11] = 0xFF;
    memcpy(bytes + 12, &v4, 4);
    return true;
  }
  return inet_pton(AF_INET6, text.c_str(), bytes) == 1;
}

static bool IsV4Mapped(const unsigned char bytes[16]) {
  static const unsigned char prefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  return memcmp(bytes, prefix, 12) == 0;
}

// False at the first bad part, with the parts before it left in `networks`, so the list is for use
// only after true.
bool ParseNetworks(const std::string& text, std::vector<Network>* networks) {
  networks->clear();
  for (const std::string& part : ListParts(text, ',')) {
    Network network;
    size_t slash = part.find('/');
    std::string address = part.substr(0, slash);
    if (!AddressBytes(address, network.bytes)) return false;
    bool v4 = address.find(':') == std::string::npos;
    int most = v4 ? 32 : 128;
    network.bits = most;
    if (slash != std::string::npos) {
      std::string bits = part.substr(slash + 1);
      long long read = bits.size() <= 3 ? WholeNumber(bits, 0, most) : -1;
      if (read < 0) return false;
      network.bits = static_cast<int>(read);
    }
    // The written count is out of 32, and the mapped form puts 96 fixed bits ahead: an IPv4 /8
    // becomes 104 of 128.
    if (v4) network.bits += 96;
    networks->push_back(network);
  }
  return !networks->empty();
}

// Compares whole bytes, then the leading bits of the next: 20 bits are 2 bytes and the mask 0xF0.
static bool Within(const Network& network, const unsigned char bytes[16]) {
  int whole = network.bits / 8, rest = network.bits % 8;
  if (memcmp(network.bytes, bytes, static_cast<size_t>(whole)) != 0) return false;
  // With 128 bits `whole` is 16, and going on would read past both arrays.
  if (rest == 0) return true;
  unsigned char mask = static_cast<unsigned char>(0xFF << (8 - rest));
  return (network.bytes[whole] & mask) == (bytes[whole] & mask);
}

bool InNetworks(const std::vector<Network>& networks, const std::string& address) {
  unsigned char bytes[16];
  if (!AddressBytes(address, bytes)) return false;
  for (const Network& network : networks) {
    if (Within(network, bytes)) return true;
  }
  return false;
}

std::string CanonicalAddress(const std::string& written) {
  std::string text = Trimmed(written);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = text.substr(1, text.size() - 2);
  }
  // Brackets or a lone colon mark off a port; text with more colons and no bracket is read whole
  // as IPv6.
  if (!text.empty() && text.front() == '[') {
    size_t close = text.find(']');
    if (close == std::string::npos) return std::string();
    std::string after = text.substr(close + 1);
    if (!after.empty() && after[0] != ':') return std::string();
    text = text.substr(1, close - 1);
  } else if (std::count(text.begin(), text.end(), ':') == 1) {
    text = text.substr(0, text.find(':'));  // IPv4 with its port
  }
  unsigned char bytes[16];
  if (!AddressBytes(text, bytes)) return std::string();
  char printed[INET6_ADDRSTRLEN];
  // A mapped address prints as plain IPv4, so both spellings give the same key.
  if (IsV4Mapped(bytes)) {
    inet_ntop(AF_INET, bytes + 12, printed, sizeof printed);
  } else {
    inet_ntop(AF_INET6, bytes, printed, sizeof printed);
  }
  return printed;
}

// The for= of each element of a Forwarded header; empty for one without.
static std::vector<std::string> ForwardedFor(const std::string& forwarded) {
  std::vector<std::string> found;
  for (const std::string& element : ListParts(forwarded, ',')) {
    std::string value;
    for (const std::string& pair : ListParts(element, ';')) {
      if (pair.size() > 4 && strncasecmp(pair.c_str(), "for=", 4) == 0) value = pair.substr(4);
    }
    // Pushed even when empty, to keep the hop's place: ClientAddress stops there instead of
    // skipping to an address further left.
    found.push_back(value);
  }
  return found;
}

std::string ClientAddress(const std::vector<Network>& trusted, const std::string& peer,
                          const std::string& forwardedFor, const std::string& forwarded) {
  if (!InNetworks(trusted, peer)) return peer;
  std::vector<std::string> hops;
  if (!Trimmed(forwardedFor).empty()) {
    hops = ListParts(forwardedFor, ',');
  } else if (!Trimmed(forwarded).empty()) {
    hops = ForwardedFor(forwarded);
  }
  // From the right: each trusted hop vouches for the one before it. A hop
  // that is no address ("unknown", a hidden name) is vouched for by no
  // one: the last trusted hop is the client.
  std::string client = peer;
  // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0. With
  // hops A, B, C and only C trusted besides the peer, C is taken, then B, which ends the walk; A
  // is not looked at. When all are trusted, the left-most is the client.
  for (size_t i = hops.size(); i-- > 0;) {
    std::string address = CanonicalAddress(hops[i]);
    if (address.empty()) break;
    client = address;
    if (!InNetworks(trusted, address)) break;
  }
  return client;
}
