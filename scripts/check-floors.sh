#!/bin/sh
# The floors of the source tree include only downwards: platform/ includes
# nothing of the project but itself, library/ only itself and platform/,
# and only platform/ reaches the operating system.
# Their test programs stand on their floor too (with the tests' own helpers
# and, for the library, the data kit's writers of its formats).
# Prints every include that reaches up and fails when there is one.
cd "$(dirname "$0")/.." || exit 2
status=0
check() {
    folder=$1
    allowed=$2
    found=$(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*/' "$folder"/*.h "$folder"/*.cpp "$folder"/*/*.cpp 2>/dev/null |
        grep -vE "#[[:space:]]*include[[:space:]]*\"($allowed)/")
    if [ -n "$found" ]; then
        echo "$folder/ includes above its floor (it may include $allowed/ only):"
        echo "$found"
        status=1
    fi
}
check platform 'platform'
check library 'library|platform'
check tests/platform 'platform|support'
check tests/library 'library|platform|support|tests/library|tests/support|tools/datakit'

# Only platform/ reaches the operating system: no other folder of the program
# includes SDL, X11 or the network headers, and library/ no system header at
# all beyond the C and C++ standard ones.
system() {
    found=$(grep -HnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*<($2)" $1 2>/dev/null)
    if [ -n "$found" ]; then
        echo "$3"
        echo "$found"
        status=1
    fi
}
system 'library/*.h library/*.cpp' 'SDL|X11/|sys/|netinet/|arpa/|netdb|unistd|fcntl|termios|pty|dirent|pthread|dlfcn|signal|poll|spawn' \
    "library/ reaches the operating system itself (that is platform/'s work):"
for folder in model ui terrain display shell units buildings effects houses net editor; do
    system "$folder/*.h $folder/*.cpp" 'SDL|X11/|sys/socket|netinet/|arpa/|netdb|sys/un' \
        "$folder/ includes SDL, X11 or the network (that is platform/'s work):"
done

# The data kit's headers the library's tests take stand on the library too,
# and so do the kit headers they include in turn.
seen=""
todo=$(grep -hoE '#[[:space:]]*include[[:space:]]*"tools/datakit/[^"]*"' tests/library/*.cpp tests/library/*.h |
    sed -E 's/.*"(.*)"/\1/' | sort -u)
while [ -n "$todo" ]; do
    next=""
    for header in $todo; do
        case " $seen " in *" $header "*) continue ;; esac
        seen="$seen $header"
        found=$(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*/' "$header" |
            grep -vE '#[[:space:]]*include[[:space:]]*"(library|platform|tools/datakit)/')
        if [ -n "$found" ]; then
            echo "$header, which the library's tests include, includes above the library:"
            echo "$found"
            status=1
        fi
        next="$next $(grep -hoE '#[[:space:]]*include[[:space:]]*"tools/datakit/[^"]*"' "$header" | sed -E 's/.*"(.*)"/\1/')"
    done
    todo=$next
done
exit $status
