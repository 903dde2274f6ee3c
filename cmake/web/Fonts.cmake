# The faces the browser's page carries, in the order the game tries them (its own face, then the
# fallbacks), each with its bold twin after a comma; the page ships them cut to the data's texts
# (scripts/web/subset_fonts.py), and a test checks the cut against the texts.
set(RINGFALL_FONT_DIR "/usr/share/fonts/truetype" CACHE PATH "Where the host's fonts are (Debian's layout)")
set(RINGFALL_PAGE_FACES
    "${RINGFALL_FONT_DIR}/dejavu/DejaVuSans.ttf,${RINGFALL_FONT_DIR}/dejavu/DejaVuSans-Bold.ttf"
    "${RINGFALL_FONT_DIR}/droid/DroidSansFallbackFull.ttf"
    "${RINGFALL_FONT_DIR}/nanum/NanumGothic.ttf")
