# Identifiers compiled into the app. Each can be overridden at configure time
# (-DTUNEVALE_DROPBOX_APP_KEY=...) and, for tests, by an environment variable of the same name.
set(TUNEVALE_DROPBOX_APP_KEY "tv7k2q9m4x1p8wz" CACHE STRING "Dropbox app key (15 lower-case letters and digits)")
set(TUNEVALE_ONEDRIVE_CLIENT_ID "3f6c1d2e-8a4b-4c7d-9e0f-5a1b2c3d4e5f" CACHE STRING "OneDrive client identifier")
set(TUNEVALE_GOOGLE_CLIENT_ID "1048576-tunevale.apps.googleusercontent.com" CACHE STRING "Google sign-in client identifier")
set(TUNEVALE_BANNER_AD_UNIT_ID "ca-app-pub-test/banner" CACHE STRING "Banner ad unit identifier")
set(TUNEVALE_INTERSTITIAL_AD_UNIT_ID "ca-app-pub-test/interstitial" CACHE STRING "Interstitial ad unit identifier")
set(TUNEVALE_APP_OPEN_AD_UNIT_ID "ca-app-pub-test/app-open" CACHE STRING "App-open ad unit identifier")
# The help page shipped with the app; a public page (http or https) may be named instead.
set(TUNEVALE_HELP_VIDEO_URL "qrc:/help/index.html" CACHE STRING "Help video address")
# Dropbox endpoint bases; tests point them at a fake server on 127.0.0.1.
set(TUNEVALE_DROPBOX_AUTHORIZATION_URL "https://www.dropbox.com/oauth2/authorize" CACHE STRING "Dropbox sign-in page")
set(TUNEVALE_DROPBOX_TOKEN_URL "https://api.dropboxapi.com/oauth2/token" CACHE STRING "Dropbox token endpoint")
set(TUNEVALE_DROPBOX_API_URL "https://api.dropboxapi.com/2" CACHE STRING "Dropbox API base")
set(TUNEVALE_DROPBOX_CONTENT_URL "https://content.dropboxapi.com/2" CACHE STRING "Dropbox content base")
# Google sign-in and Drive endpoints; tests point them at a fake server on 127.0.0.1.
set(TUNEVALE_GOOGLE_AUTHORIZATION_URL "https://accounts.google.com/o/oauth2/v2/auth" CACHE STRING "Google sign-in page")
set(TUNEVALE_GOOGLE_TOKEN_URL "https://oauth2.googleapis.com/token" CACHE STRING "Google token endpoint")
set(TUNEVALE_GOOGLE_REVOCATION_URL "https://oauth2.googleapis.com/revoke" CACHE STRING "Google token revocation endpoint")
set(TUNEVALE_GOOGLE_DRIVE_URL "https://www.googleapis.com" CACHE STRING "Google Drive REST host")
# Microsoft identity authority for personal accounts and the Graph endpoint; tests point them at a
# fake server on 127.0.0.1.
set(TUNEVALE_MICROSOFT_AUTHORITY_URL "https://login.microsoftonline.com/consumers" CACHE STRING "Microsoft sign-in authority")
set(TUNEVALE_GRAPH_URL "https://graph.microsoft.com" CACHE STRING "Microsoft Graph endpoint")
