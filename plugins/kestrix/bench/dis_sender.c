/* A paced sender of DIS 7 Entity State PDUs for the scale benchmark
 * (scripts/bench-scale.sh): RATE PDUs a second, for SECONDS seconds, to
 * ADDRESS:PORT, for ENTITIES entities taken in turn. Each PDU is 144 bytes, laid
 * out as IEEE 1278.1-2012 says (header, entity id site 1 / application 1 / entity
 * 1..65535, then application 2 / entity 1..65535 and so on up to ENTITIES, force 1, an air platform type, velocity, ECEF location, orientation,
 * appearance 0, dead reckoning 4 (FVW), marking "S<n>" in ASCII, capabilities 0, no
 * variable parameters), with an absolute time stamp of the hour. Entity n flies
 * east at 250 m/s from its own place on a grid over the North Atlantic.
 *
 * Pacing: every millisecond (on the monotonic clock, absolute deadlines) the
 * datagrams due by then are sent with sendmmsg, at most 64 to a call; a sender that
 * falls behind catches up in the next steps. At the end it prints one line:
 *   sent N in S s (R a second)
 *
 *   dis_sender --port 3000 --rate 50000 --entities 1000 --seconds 10 [--address 127.0.0.1]
 */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <errno.h>
#include <math.h>
#include <netinet/in.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

enum
{
  kPduSize = 144,
  kBatch = 64
};

static const double kPi = 3.14159265358979323846;
static const double kA = 6378137.0;               /* WGS-84 semi-major axis, m */
static const double kE2 = 6.69437999014e-3;       /* first eccentricity squared */
static const double kSpeed = 250.0;               /* m/s, east */

static void put16(unsigned char* p, unsigned v)
{
  p[0] = (unsigned char)(v >> 8);
  p[1] = (unsigned char)v;
}

static void put32(unsigned char* p, uint32_t v)
{
  put16(p, v >> 16);
  put16(p + 2, v & 0xFFFFu);
}

static void putFloat(unsigned char* p, float f)
{
  uint32_t bits;
  memcpy(&bits, &f, 4);
  put32(p, bits);
}

static void putDouble(unsigned char* p, double d)
{
  uint64_t bits;
  memcpy(&bits, &d, 8);
  put32(p, (uint32_t)(bits >> 32));
  put32(p + 4, (uint32_t)bits);
}

/* An absolute DIS time stamp: the time past the hour in units of 3600 s / 2^31,
 * shifted left once, bit 0 set. */
static uint32_t timeStamp(void)
{
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  const double pastHour = fmod((double)now.tv_sec, 3600.0) + now.tv_nsec * 1e-9;
  uint32_t units = (uint32_t)(pastHour / 3600.0 * 2147483648.0);
  if (units > 0x7FFFFFFFu)
    units = 0x7FFFFFFFu;
  return (units << 1) | 1u;
}

/* Entities past the 65,535 one application numbers go to the next application. */
enum
{
  kEntitiesPerApplication = 65535,
  kMostEntities = 4000000
};

/* The PDU of entity `n` (1-based) `t` seconds after the start. */
static void entityState(unsigned char* pdu, unsigned n, double t, uint32_t stamp)
{
  memset(pdu, 0, kPduSize);
  pdu[0] = 7;  /* protocol version */
  pdu[1] = 1;  /* exercise */
  pdu[2] = 1;  /* Entity State */
  pdu[3] = 1;  /* entity information/interaction family */
  put32(pdu + 4, stamp);
  put16(pdu + 8, kPduSize);
  /* pdu[10] status, pdu[11] padding */
  put16(pdu + 12, 1);               /* site */
  put16(pdu + 14, 1 + (n - 1) / kEntitiesPerApplication); /* application */
  put16(pdu + 16, 1 + (n - 1) % kEntitiesPerApplication); /* entity */
  pdu[18] = 1;                      /* force: friendly */
  pdu[19] = 0;                      /* variable parameters */
  /* entity type: platform, air, USA (225), fighter, F-16 */
  pdu[20] = 1;
  pdu[21] = 2;
  put16(pdu + 22, 225);
  pdu[24] = 1;
  pdu[25] = 3;
  pdu[26] = 1;
  /* alternative entity type at 28..35: zero */
  /* place: a grid of 1 degree by 1 degree cells from 30 N, 60 W */
  const double lat0 = (30.0 + (double)((n - 1) % 25)) * kPi / 180.0;
  const double lon0 = (-60.0 + (double)((n - 1) / 25 % 50) + 0.01 * (double)((n - 1) / 1250)) * kPi / 180.0;
  const double sinLat = sin(lat0), cosLat = cos(lat0);
  const double radius = kA / sqrt(1.0 - kE2 * sinLat * sinLat);
  const double lon = lon0 + kSpeed * t / (radius * cosLat);
  const double alt = 9000.0;
  const double x = (radius + alt) * cosLat * cos(lon);
  const double y = (radius + alt) * cosLat * sin(lon);
  const double z = (radius * (1.0 - kE2) + alt) * sinLat;
  /* velocity east in ECEF */
  putFloat(pdu + 36, (float)(-kSpeed * sin(lon)));
  putFloat(pdu + 40, (float)(kSpeed * cos(lon)));
  putFloat(pdu + 44, 0.0f);
  putDouble(pdu + 48, x);
  putDouble(pdu + 56, y);
  putDouble(pdu + 64, z);
  /* orientation psi, theta, phi (radians, ECEF Euler angles): left at 0 */
  put32(pdu + 84, 0);  /* appearance */
  pdu[88] = 4;         /* dead reckoning: FVW */
  /* other parameters 89..103, acceleration 104..115, angular velocity 116..127 */
  pdu[128] = 1; /* marking character set: ASCII */
  char marking[12];
  snprintf(marking, sizeof marking, "S%u", n);
  memcpy(pdu + 129, marking, strlen(marking));
  /* capabilities 140..143 */
}

static double seconds(const struct timespec* a, const struct timespec* b)
{
  return (double)(b->tv_sec - a->tv_sec) + (double)(b->tv_nsec - a->tv_nsec) * 1e-9;
}

static void usage(void)
{
  fprintf(stderr, "usage: dis_sender --port PORT --rate PDUS_PER_SECOND --entities N --seconds S [--address A]\n");
}

int main(int argc, char** argv)
{
  long port = 3000, rate = 50000, entities = 1000;
  double duration = 10.0;
  const char* address = "127.0.0.1";
  for (int i = 1; i < argc; ++i)
  {
    if (i + 1 >= argc)
    {
      usage();
      return 2;
    }
    char* end = NULL;
    if (strcmp(argv[i], "--port") == 0)
      port = strtol(argv[++i], &end, 10);
    else if (strcmp(argv[i], "--rate") == 0)
      rate = strtol(argv[++i], &end, 10);
    else if (strcmp(argv[i], "--entities") == 0)
      entities = strtol(argv[++i], &end, 10);
    else if (strcmp(argv[i], "--seconds") == 0)
    {
      /* whole seconds: read as an integer, locale-free */
      duration = (double)strtol(argv[++i], &end, 10);
    }
    else if (strcmp(argv[i], "--address") == 0)
    {
      address = argv[++i];
      continue;
    }
    else
    {
      usage();
      return 2;
    }
    if (end == NULL || *end != '\0')
    {
      fprintf(stderr, "dis_sender: '%s' is not a whole number\n", argv[i]);
      return 2;
    }
  }
  if (port < 1 || port > 65535 || rate < 1 || rate > 10000000 || entities < 1 || entities > kMostEntities ||
      duration < 1.0 || duration > 3600.0)
  {
    fprintf(stderr, "dis_sender: port 1-65535, rate 1-10000000, entities 1-%d, seconds 1-3600\n", kMostEntities);
    return 2;
  }

  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0)
  {
    perror("dis_sender: socket");
    return 1;
  }
  const int sendBuffer = 4 << 20;
  setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
  struct sockaddr_in to;
  memset(&to, 0, sizeof to);
  to.sin_family = AF_INET;
  to.sin_port = htons((uint16_t)port);
  if (inet_pton(AF_INET, address, &to.sin_addr) != 1)
  {
    fprintf(stderr, "dis_sender: '%s' is not an IPv4 address\n", address);
    return 2;
  }

  static unsigned char pdus[kBatch][kPduSize];
  struct iovec vectors[kBatch];
  struct mmsghdr messages[kBatch];
  memset(messages, 0, sizeof messages);
  for (int i = 0; i < kBatch; ++i)
  {
    vectors[i].iov_base = pdus[i];
    vectors[i].iov_len = kPduSize;
    messages[i].msg_hdr.msg_name = &to;
    messages[i].msg_hdr.msg_namelen = sizeof to;
    messages[i].msg_hdr.msg_iov = &vectors[i];
    messages[i].msg_hdr.msg_iovlen = 1;
  }

  const long total = (long)(rate * duration);
  long sent = 0, failed = 0;
  unsigned next = 1;
  struct timespec start, deadline, now;
  clock_gettime(CLOCK_MONOTONIC, &start);
  deadline = start;
  for (long step = 1; sent + failed < total; ++step)
  {
    /* the datagrams due by the end of this millisecond */
    long due = (long)((double)rate * (double)step / 1000.0);
    if (due > total)
      due = total;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double t = seconds(&start, &now);
    const uint32_t stamp = timeStamp();
    while (sent + failed < due)
    {
      int count = (int)(due - sent - failed);
      if (count > kBatch)
        count = kBatch;
      for (int i = 0; i < count; ++i)
      {
        entityState(pdus[i], next, t, stamp);
        next = next % (unsigned)entities + 1;
      }
      int done = 0;
      while (done < count)
      {
        const int n = sendmmsg(fd, messages + done, (unsigned)(count - done), 0);
        if (n < 0)
        {
          if (errno == EINTR)
            continue;
          /* a full send buffer or an unreachable port: the rest of the batch is counted lost */
          failed += count - done;
          break;
        }
        done += n;
        sent += n;
      }
    }
    deadline.tv_nsec += 1000000;
    if (deadline.tv_nsec >= 1000000000)
    {
      deadline.tv_nsec -= 1000000000;
      ++deadline.tv_sec;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, NULL);
  }
  clock_gettime(CLOCK_MONOTONIC, &now);
  const double elapsed = seconds(&start, &now);
  printf("sent %ld in %.3f s (%.0f a second)\n", sent, elapsed, (double)sent / elapsed);
  if (failed != 0)
    printf("not sent: %ld\n", failed);
  close(fd);
  return failed == 0 ? 0 : 1;
}
