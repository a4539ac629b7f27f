/*
 * One process-wide instance, created on first use, that counts calls to start.
 */
#include "platform/ads/MobileAds.h"

MobileAds& MobileAds::sharedInstance()
{
    static MobileAds ads;
    return ads;
}
