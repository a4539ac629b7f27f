#pragma once

// The ads SDK stand-in: the app starts it at launch and again after consent.
class MobileAds {
public:
    static MobileAds& sharedInstance();

    void start() { ++startCount_; }
    [[nodiscard]] int startCount() const { return startCount_; }

private:
    int startCount_ = 0;
};
