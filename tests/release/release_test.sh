#!/usr/bin/env bash
# The release downloads: made twice (the second time in fresh build folders elsewhere), byte for
# byte the same; exactly the files they should hold, the page beside the archives and inside
# both; their sums; the Linux tessaly-cli, static, run with an empty environment from an empty
# folder (and, as root, inside an empty root directory where there is no C library to load),
# converting a save made by the independent model of the ciphers; and the page, opened from disk
# in Chromium, converting that save too.
# Usage: release_test.sh   (from anywhere; builds through scripts/release.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$PWD

fail() {
  echo "release_test: FAILED: $*" >&2
  exit 1
}

version=$(sed -n 's/^project(Tessaly VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
zip_name=Tessaly-$version-win64.zip
tar_name=tessaly-cli-$version-linux-x86_64.tar.gz
folder=tessaly-cli-$version-linux-x86_64
page_name=Tessaly-$version.html

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash scripts/release.sh
# The second on a machine without Wine, writing nothing outside its folders.
bash tests/sealed_build.sh bash scripts/release.sh --build-root "$work/build" --out "$work/dist"
for f in "$zip_name" "$tar_name" "$page_name" SHA256SUMS; do
  cmp "dist/$f" "$work/dist/$f" || fail "$f differs between two builds of the same commit"
done
(cd dist && sha256sum --check --quiet SHA256SUMS) || fail "SHA256SUMS does not match"
expect_listed=$(printf '%s\n' "$zip_name" "$tar_name" "$page_name")
[ "$(awk '{print $2}' dist/SHA256SUMS)" = "$expect_listed" ] ||
  fail "SHA256SUMS should list the zip, the tarball and the page: $(cat dist/SHA256SUMS)"

# The entries, in order, with their modes, owners and times.
python3 - "dist/$zip_name" "dist/$tar_name" "$folder" "$(git log -1 --format=%ct)" \
  "dist/$page_name" "$version" <<'EOF' ||
import calendar, os, sys, tarfile, zipfile
zip_path, tar_path, folder, epoch = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
page_path, version = sys.argv[5], sys.argv[6]
page_name = os.path.basename(page_path)
problems = []
page = open(page_path, "rb").read()
if f'data-version="{version}"'.encode() not in page or b"<!DOCTYPE html>" not in page[:100]:
    problems.append(f"{page_name} is not the page of version {version}")
if int(os.stat(page_path).st_mtime) != epoch:
    problems.append(f"{page_name} dated {os.stat(page_path).st_mtime}, not at {epoch}")
readmes = ["README-en.txt", "README-zh-Hant.txt", "README-zh.txt"]
with zipfile.ZipFile(zip_path) as z:
    names = [i.filename for i in z.infolist()]
    if names != readmes + [page_name, "Tessaly.exe", "tessaly-cli.exe", "tessaly-follow.exe"]:
        problems.append(f"zip holds {names}")
    for i in z.infolist():
        # DOS times count in steps of two seconds; zip rounds an odd second up.
        if not 0 <= calendar.timegm(i.date_time + (0, 0, 0)) - epoch <= 1:
            problems.append(f"{i.filename} dated {i.date_time}, not at {epoch}")
        if i.extra:
            problems.append(f"{i.filename} carries extra fields")
    for exe in ("Tessaly.exe", "tessaly-cli.exe", "tessaly-follow.exe"):
        if z.read(exe)[:2] != b"MZ":
            problems.append(f"{exe} is not a Windows program")
    if z.read(page_name) != page:
        problems.append(f"the zip's {page_name} is not the one beside it")
    zipped = {name: z.read(name) for name in readmes}
with tarfile.open(tar_path) as t:
    members = t.getmembers()
    expected = [folder] + [f"{folder}/{name}" for name in readmes + [page_name, "tessaly-cli"]]
    if [m.name for m in members] != expected:
        problems.append(f"tarball holds {[m.name for m in members]}")
    elif t.extractfile(f"{folder}/{page_name}").read() != page:
        problems.append(f"the tarball's {page_name} is not the one beside it")
    for m in members:
        mode = 0o755 if m.isdir() or m.name.endswith("/tessaly-cli") else 0o644
        if (m.uid, m.gid, m.mtime, m.mode) != (0, 0, epoch, mode):
            problems.append(f"{m.name}: owner {m.uid}:{m.gid}, time {m.mtime}, mode {oct(m.mode)}")
    # The same readmes: Windows line ends and a byte order mark in the zip only.
    for readme, text in zipped.items():
        name = f"{folder}/{readme}"
        linux = t.extractfile(name).read()
        if text != b"\xef\xbb\xbf" + linux.replace(b"\n", b"\r\n"):
            problems.append(f"{name} differs from the zip's readme")
        if b"@VERSION@" in linux or b"Tessaly " not in linux:
            problems.append(f"{name}: the version is not filled in")
        # Each readme tells what the page is for and names it.
        if page_name.encode() not in linux:
            problems.append(f"{name} does not name {page_name}")
for p in problems:
    print("release_test:", p, file=sys.stderr)
sys.exit(1 if problems else 0)
EOF
  fail "the downloads do not hold what they should"

# Unpacked in an empty folder, the tool runs with an empty environment.
mkdir "$work/empty"
cd "$work/empty"
tar xzf "$repo/dist/$tar_name"
cli=$folder/tessaly-cli
if readelf -lW "$cli" | grep -q 'Requesting program interpreter'; then
  fail "tessaly-cli asks for a program interpreter: not static"
fi
if readelf -dW "$cli" | grep -q '(NEEDED)'; then
  fail "tessaly-cli needs shared libraries: $(readelf -dW "$cli" | grep '(NEEDED)')"
fi

# An EN save of 4099 bytes and the TC save that converting it must give, from the Python model.
python3 - "$repo/tests/vectors" <<'EOF'
import sys
sys.path.insert(0, sys.argv[1])
from make_codec_vectors import EN, TC, encode, middle
m = middle(4099)
open("en.dat", "wb").write(encode(m, EN))
open("tc.expected", "wb").write(encode(m, TC))
EOF

expect() {  # WHAT EXPECTED ACTUAL
  [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"
}
expect "--version" "tessaly-cli $version" "$(env -i "./$cli" --version)"
out=$(env -i "./$cli" check en.dat) || fail "check of the EN save exited $?"
expect "check" "This is a whole save of the English edition (EN)." "$(head -1 <<<"$out")"
out=$(env -i LANG=zh_CN.UTF-8 "./$cli" check en.dat) || fail "check in Chinese exited $?"
expect "check in Chinese" "这是英文版（EN）的完整存档。" "$(head -1 <<<"$out")"
out=$(env -i LANG=zh_TW.UTF-8 "./$cli" check en.dat) || fail "check in Traditional Chinese exited $?"
expect "check in Traditional Chinese" "這是英文版（EN）的完整存檔。" "$(head -1 <<<"$out")"
env -i "./$cli" en-to-tc en.dat tc.dat >/dev/null || fail "en-to-tc exited $?"
cmp tc.dat tc.expected || fail "en-to-tc did not write the TC save of the model"
out=$(env -i LC_ALL=zh_TW.UTF-8 "./$cli" check missing.dat 2>&1) && fail "check of a missing file exited 0"
expect "a file error in Traditional Chinese" "找不到 missing.dat。" "$out"
out=$(env -i LC_ALL=zh_CN.UTF-8 LANG=zh_TW.UTF-8 "./$cli" check missing.dat 2>&1) &&
  fail "check of a missing file exited 0"
expect "a file error in Chinese" "没有找到 missing.dat。" "$out"
out=$(env -i "./$cli" check missing.dat 2>&1) && fail "check of a missing file exited 0"
expect "a file error in English" "missing.dat was not found." "$out"

# The page, opened from the tarball's folder in Chromium, converts the model's save as well.
(cd "$repo/web/tests" && npm ci --no-audit --no-fund >/dev/null) || fail "npm ci for the page's test"
mkdir "$work/downloads"
TESSALY_PAGE="$work/empty/$folder/$page_name" TESSALY_VERSION=$version TESSALY_SAVE=$PWD/en.dat \
  TESSALY_EXPECTED=$PWD/tc.expected TESSALY_OUT="$work/downloads" \
  node --test "$repo/web/tests/release_page.test.js" >"$work/page.log" 2>&1 ||
  { cat "$work/page.log" >&2; fail "the downloaded page did not convert the save"; }

# In an empty root there is no loader, no C library and no /etc: it converts all the same.
if [ "$(id -u)" -eq 0 ]; then
  mkdir "$work/root"
  cp "$cli" en.dat "$work/root/"
  env -i "$(command -v chroot)" "$work/root" /tessaly-cli en-to-tc /en.dat /tc.dat >/dev/null ||
    fail "en-to-tc in an empty root exited $?"
  cmp "$work/root/tc.dat" tc.expected || fail "en-to-tc in an empty root wrote another save"
else
  echo "release_test: not root: the run in an empty root directory is left out"
fi
echo "release_test: the downloads are reproducible, complete, the Linux tool runs alone and the" \
  "page converts from disk"
