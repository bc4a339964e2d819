#!/usr/bin/env bash
# One chunk of a vortexa-render zoom movie as a Slurm array task: task K
# renders frames K*CHUNK .. K*CHUNK+CHUNK-1 (the last task fewer). With
# FRAMES=300 and CHUNK=50, six tasks render the whole movie:
#
#   sbatch --array=0-5 scripts/zoom-movie.slurm
#
# The frames land in one folder every node sees; a task that fails can be
# run again on its own (sbatch --array=3 ...): its frames come out the same
# bytes whichever node renders them. Then, anywhere:
#
#   ffmpeg -framerate 30 -i frames/frame%05d.png -c:v libx264 -pix_fmt yuv420p zoom.mp4
#
#SBATCH --job-name=zoom-movie
#SBATCH --cpus-per-task=8
#SBATCH --time=02:00:00
#SBATCH --output=zoom-movie-%A_%a.log
set -euo pipefail

# The program, as installed or built (build/release/vortexa/vortexa-render).
RENDER=${RENDER:-vortexa-render}
# The first frame's view and the last frame's.
START=${START:-view.vtx}
END=${END:-detail.vtx}
# Frames in the whole movie, and frames per array task.
FRAMES=${FRAMES:-300}
CHUNK=${CHUNK:-50}
# Frame size; the folder and name pattern of the frames (one %d or %0Wd).
SIZE=${SIZE:-1920x1080}
OUTDIR=${OUTDIR:-frames}
PATTERN=${PATTERN:-frame%05d.png}

task=${SLURM_ARRAY_TASK_ID:?submit with sbatch --array=0-K}
first=$((task * CHUNK))
last=$((first + CHUNK - 1))
if [ "$first" -ge "$FRAMES" ]; then
  echo "task $task: no frames left (the movie has $FRAMES)"
  exit 0
fi
[ "$last" -lt "$FRAMES" ] || last=$((FRAMES - 1))

# As many threads as Slurm gave the task processors; else one per processor.
threads=()
[ -z "${SLURM_CPUS_PER_TASK:-}" ] || threads=(--threads "$SLURM_CPUS_PER_TASK")

mkdir -p "$OUTDIR"
exec "$RENDER" --progress "${threads[@]}" --size "$SIZE" \
  --zoom-to "$END" --frames "$FRAMES" --frame-range "$first:$last" \
  "$START" "$OUTDIR/$PATTERN"
