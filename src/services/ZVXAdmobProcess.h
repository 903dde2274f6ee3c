// A process-wide gate for ad requests. It admits everything; nothing consults it yet.
#pragma once
#include <cstdint>
#include <vector>

// Three flags fixed at construction; a default-constructed request has all of them false.
class ADSRequest {
 public:
  ADSRequest() = default;
  ADSRequest(bool showAds, bool loadAds, bool loadingTimeout)
      : hasShowAds_(showAds), hasLoadAds_(loadAds), hasLoadingTimeout_(loadingTimeout) {}
  bool hasShowAds() const { return hasShowAds_; }
  bool hasLoadAds() const { return hasLoadAds_; }
  bool hasLoadingTimeout() const { return hasLoadingTimeout_; }

 private:
  bool hasShowAds_ = false;
  bool hasLoadAds_ = false;
  bool hasLoadingTimeout_ = false;
};

class ZVXAdmobProcess {
 public:
  // Constructed on the first call; the language serialises concurrent first calls, so all threads
  // get the same object.
  static ZVXAdmobProcess& Instance();
  // Ignores the flags and leaves the fields below unchanged.
  bool Request(const ADSRequest& request);

  int32_t _requestCount = 0;
  std::vector<ADSRequest> _requestList;
};
